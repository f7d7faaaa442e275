// A build without SQLite: no history can be opened, and the user is told so.
#include "app/history/history_store.h"

namespace trufflo {

namespace {
constexpr const char* kNotInBuild = "this build of Trufflo keeps no play history (it was built without SQLite)";
}

bool HistoryBuiltIn() { return false; }

SqliteDb::~SqliteDb() = default;
bool SqliteDb::Exec(const char*, std::string* error) {
  if (error != nullptr) *error = kNotInBuild;
  return false;
}
std::string SqliteDb::Error() const { return kNotInBuild; }

HistoryStore::Opened HistoryStore::Open(const std::string&) { return Opened{nullptr, kNotInBuild}; }
HistoryStore::~HistoryStore() = default;
void HistoryStore::BeginSession(std::int64_t, const SessionSettings&) {}
void HistoryStore::RecordSpin(const SpinEntry&, const SessionSettings&) {}
void HistoryStore::Flush() {}
std::int64_t HistoryStore::SessionId() { return 0; }
int HistoryStore::FailedWrites() { return 0; }
bool HistoryStore::Prepare(std::string*) { return false; }

std::unique_ptr<HistoryReader> HistoryReader::Open(const std::string&, std::string& error) {
  error = kNotInBuild;
  return nullptr;
}
HistoryReader::~HistoryReader() = default;
std::vector<SessionRow> HistoryReader::Sessions() { return {}; }
SessionCurve HistoryReader::Curve(std::int64_t, int) { return {}; }
bool HistoryReader::CurveFromBlocks(std::int64_t, int, int, SessionCurve&) { return false; }
std::vector<DayResult> HistoryReader::Days() { return {}; }
std::vector<SpinEntry> HistoryReader::Spins(std::int64_t) { return {}; }
bool HistoryReader::ExportCsv(const std::vector<std::int64_t>&, const std::string&, std::string& error) {
  error = kNotInBuild;
  return false;
}

}  // namespace trufflo
