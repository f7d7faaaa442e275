// The Windows packages as a user gets them (made by CPack before these tests:
// the test win32.packages.Make): the installer run silently into Program
// Files, the installed Trufflo.exe playing the stand-in browser and saving
// its options under %APPDATA%\Trufflo, the uninstaller removing every file
// it installed; and the portable zip, unpacked, keeping its settings beside
// the program.
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/core/commands.h"
#include "app/core/version.h"
#include "tests/win32/program_run.h"
#include "tests/win32/standin.h"

namespace trufflo::win32 {
namespace {

std::string Env(const char* name) {
  char value[MAX_PATH] = "";
  const DWORD n = GetEnvironmentVariableA(name, value, MAX_PATH);
  return n > 0 && n < MAX_PATH ? std::string(value, n) : std::string();
}

/// Where the fixture put the packages: a path of the build machine, which
/// Wine shows as drive Z:.
std::string PackagesDir() {
  std::string dir = TRUFFLO_PACKAGES_DIR;
  std::replace(dir.begin(), dir.end(), '/', '\\');
  return dir.front() == '\\' ? "Z:" + dir : dir;
}

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

/// The play history the program keeps beside its settings in `folder`.
void RemoveHistory(const std::string& folder) {
  for (const char* name : {"history.sqlite", "history.sqlite-wal", "history.sqlite-shm"})
    DeleteFileA((folder + "\\" + name).c_str());
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

/// Every file under `dir`, as paths relative to it, sorted.
std::vector<std::string> FilesUnder(const std::string& dir, const std::string& prefix = "") {
  std::vector<std::string> files;
  WIN32_FIND_DATAA found;
  const HANDLE find = FindFirstFileA((dir + "\\*").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return files;
  do {
    const std::string name = found.cFileName;
    if (name == "." || name == "..") continue;
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      for (const std::string& f : FilesUnder(dir + "\\" + name, prefix + name + "\\")) files.push_back(f);
    } else {
      files.push_back(prefix + name);
    }
  } while (FindNextFileA(find, &found));
  FindClose(find);
  std::sort(files.begin(), files.end());
  return files;
}

/// Runs `command` and waits up to `limitMs`; its exit code, or -1.
long RunAndWait(std::string command, DWORD limitMs) {
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return -1;
  DWORD code = static_cast<DWORD>(-1);
  if (WaitForSingleObject(pi.hProcess, limitMs) == WAIT_OBJECT_0) GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return static_cast<long>(code);
}

/// The entry of the system's list of installed programs: its value `name`,
/// in whichever registry view and hive the installer wrote it; "" without.
std::string UninstallEntry(const char* name) {
  const std::string key = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Trufflo";
  for (const HKEY hive : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
    for (const REGSAM view : {KEY_WOW64_32KEY, KEY_WOW64_64KEY}) {
      HKEY opened = nullptr;
      if (RegOpenKeyExA(hive, key.c_str(), 0, KEY_READ | view, &opened) != ERROR_SUCCESS) continue;
      char value[1024] = "";
      DWORD size = sizeof value - 1;
      DWORD type = 0;
      const LONG read = RegQueryValueExA(opened, name, nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
      RegCloseKey(opened);
      if (read == ERROR_SUCCESS && type == REG_SZ) return value;
    }
  }
  return "";
}

/// The Start menu's shortcut to the program, for all users or this one; ""
/// without.
std::string StartMenuShortcut() {
  for (const int folder : {CSIDL_COMMON_PROGRAMS, CSIDL_PROGRAMS}) {
    char path[MAX_PATH] = "";
    if (SHGetFolderPathA(nullptr, folder, nullptr, SHGFP_TYPE_CURRENT, path) != S_OK) continue;
    const std::string link = std::string(path) + "\\Trufflo\\Trufflo.lnk";
    if (Exists(link)) return link;
  }
  return "";
}

/// Opens the running program's options dialog and accepts it as it stands
/// (OK saves every setting); true once the dialog has closed.
bool AcceptOptions(const ProgramProcess& program) {
  PostMessageA(program.Window(), WM_COMMAND, MAKEWPARAM(kProgramOptions, 0), 0);
  HWND dialog = nullptr;
  for (int i = 0; i < 200 && dialog == nullptr; ++i) {
    dialog = FindWindowA(nullptr, "Program options");
    Sleep(50);
  }
  if (dialog == nullptr) return false;
  Sleep(300);
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
  for (int i = 0; i < 200 && IsWindow(dialog); ++i) Sleep(50);
  return !IsWindow(dialog);
}

/// The stand-in browser at 100 %, its page area the game's size.
bool Ready(const standin::Log& l) { return l.zoomPercent == 100 && l.pageAreaWidth == 848 && l.pageAreaHeight == 600; }

TEST(Package, InstallerInstallsPlaysAndUninstallsEveryFile) {
  const std::string setup = PackagesDir() + "\\Trufflo-" TRUFFLO_VERSION "-setup.exe";
  ASSERT_TRUE(Exists(setup)) << setup << " (made by the test win32.packages.Make)";
  const std::string dir = Env("ProgramFiles") + "\\Trufflo";
  // What a failed try before left (wine-tests.sh runs a failed test once more).
  if (Exists(dir + "\\Uninstall.exe")) RunAndWait("\"" + dir + "\\Uninstall.exe\" /S _?=" + dir, 60000);
  DeleteFileA((dir + "\\Uninstall.exe").c_str());
  RemoveDirectoryA(dir.c_str());
  ASSERT_FALSE(Exists(dir)) << "a fresh prefix";
  const std::string userDir = Env("APPDATA") + "\\Trufflo";
  ASSERT_FALSE(userDir.front() == '\\') << "APPDATA is set";

  ASSERT_EQ(RunAndWait("\"" + setup + "\" /S", 120000), 0) << "the silent installer";
  const std::vector<std::string> installed = FilesUnder(dir);
  EXPECT_EQ(installed, (std::vector<std::string>{"Trufflo.exe", "Uninstall.exe", "Zembrik.wav"}));
  EXPECT_EQ(UninstallEntry("DisplayName"), "Trufflo " TRUFFLO_VERSION);
  EXPECT_EQ(UninstallEntry("DisplayVersion"), TRUFFLO_VERSION);
  EXPECT_NE(UninstallEntry("UninstallString").find(dir + "\\Uninstall.exe"), std::string::npos)
      << UninstallEntry("UninstallString");
  EXPECT_NE(StartMenuShortcut(), "") << "a Start menu entry";

  // Installed, it plays with its settings in the user's folder.
  CreateDirectoryA(userDir.c_str(), nullptr);
  {
    constexpr std::uint64_t kSeed = 5;
    standin::StandIn browser("--family chrome --at 260 20 --page 850 580 --zoom 110 --speed 4 --seed " +
                             std::to_string(kSeed));
    ASSERT_NE(browser.Frame(), nullptr);
    AutoPlayAndCompare(browser, kSeed, 10, Ready, dir + "\\Trufflo.exe", userDir + "\\Zembrik.ini");
  }
  EXPECT_FALSE(Exists(dir + "\\Zembrik.ini"));

  // With no user's folder yet, the program makes it; its options are saved
  // there, never beside it. The play history it kept goes first.
  RemoveHistory(userDir);
  RemoveDirectoryA(userDir.c_str());
  ASSERT_FALSE(Exists(userDir));
  {
    ProgramProcess program("", dir + "\\Trufflo.exe");
    ASSERT_NE(program.Window(), nullptr);
    ASSERT_TRUE(AcceptOptions(program));
    EXPECT_TRUE(program.Close());
  }
  EXPECT_NE(ReadAll(userDir + "\\Zembrik.ini").find("AlwaysHint:="), std::string::npos) << "saved in " << userDir;
  EXPECT_FALSE(Exists(dir + "\\Zembrik.ini"));

  // The uninstaller runs a copy of itself and returns: wait for the files.
  ASSERT_EQ(RunAndWait("\"" + dir + "\\Uninstall.exe\" /S", 60000), 0);
  for (int i = 0; i < 120 && Exists(dir); ++i) Sleep(250);
  for (const std::string& f : installed) EXPECT_FALSE(Exists(dir + "\\" + f)) << f << " left behind";
  EXPECT_FALSE(Exists(dir));
  EXPECT_EQ(UninstallEntry("DisplayName"), "") << "still in the list of installed programs";
  EXPECT_EQ(StartMenuShortcut(), "");
  // The user's own settings are not the package's: they stay.
  EXPECT_TRUE(Exists(userDir + "\\Zembrik.ini"));
  DeleteFileA((userDir + "\\Zembrik.ini").c_str());
  RemoveHistory(userDir);
  RemoveDirectoryA(userDir.c_str());
}

TEST(Package, PortableZipKeepsItsSettingsBesideTheProgram) {
  const std::string dir = PackagesDir() + "\\portable\\Trufflo-" TRUFFLO_VERSION "-portable";
  ASSERT_EQ(FilesUnder(dir), (std::vector<std::string>{"Trufflo.exe", "Zembrik.wav"}))
      << dir << " (unpacked by the test win32.packages.Make)";
  const std::string userFile = Env("APPDATA") + "\\Trufflo\\Zembrik.ini";
  const bool userFileBefore = Exists(userFile);
  const std::string userTextBefore = ReadAll(userFile);
  {
    ProgramProcess program("", dir + "\\Trufflo.exe");
    ASSERT_NE(program.Window(), nullptr);
    ASSERT_TRUE(AcceptOptions(program));
    EXPECT_TRUE(program.Close());
  }
  EXPECT_NE(ReadAll(dir + "\\Zembrik.ini").find("AlwaysHint:="), std::string::npos) << "saved beside the program";
  EXPECT_EQ(Exists(userFile), userFileBefore);
  EXPECT_EQ(ReadAll(userFile), userTextBefore) << "the user's folder untouched";
  EXPECT_TRUE(Exists(dir + "\\history.sqlite")) << "the play history beside the program too";
  DeleteFileA((dir + "\\Zembrik.ini").c_str());
  RemoveHistory(dir);
}

}  // namespace
}  // namespace trufflo::win32
