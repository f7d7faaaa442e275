#pragma once
// The command lines of the program and its tools: each declares its options
// once (flags, options with a value, positional arguments) and gets --help,
// and an error naming the option for anything unknown, missing or invalid.
// Options are written "--name value"; "--name=value" is not taken (scripts
// and tests rely on it being refused).
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace trufflo {

class CommandLine {
 public:
  /// Checks a value; returns why it is refused, or an empty string.
  using Check = std::function<std::string(const std::string& value)>;

  /// program names the command in messages; usage is its usage text, from
  /// "usage: " on (one line or several).
  CommandLine(std::string program, std::string usage);

  /// An option without a value: sets `on` to true.
  CommandLine& Flag(const std::string& name, bool& on);
  /// An option taking any text, the empty one included.
  CommandLine& Text(const std::string& name, std::string& value);
  /// An option taking a whole number from low to high (decimal, an optional
  /// minus sign, nothing else).
  CommandLine& Int(const std::string& name, long long low, long long high, std::function<void(long long)> set);
  template <typename T>
  CommandLine& Int(const std::string& name, long long low, long long high, T& value) {
    return Int(name, low, high, [&value](long long v) { value = static_cast<T>(v); });
  }
  /// An option taking a number from low to high.
  CommandLine& Double(const std::string& name, double low, double high, double& value);
  /// An option taking one of the given words.
  CommandLine& Choice(const std::string& name, std::vector<std::string> words, std::string& value);
  /// An option whose value `check` judges (and takes when it refuses nothing).
  CommandLine& Value(const std::string& name, Check check);
  /// The next argument that is not an option. Arguments beyond the declared
  /// positionals are refused.
  CommandLine& Positional(const std::string& name, std::string& value, bool required);

  enum class Outcome { Run, Help, Error };
  struct Result {
    Outcome outcome = Outcome::Run;
    std::string error;  ///< Outcome::Error: what was wrong, naming the argument
  };
  Result Parse(int argc, const char* const* argv) const;

  /// The usage text as given, ending in a newline.
  const std::string& Usage() const { return usage_; }
  /// "PROGRAM: ERROR" and the usage, for the user.
  std::string ErrorMessage(const Result& result) const;

  /// For console programs: parses; on --help prints the usage on standard
  /// output and gives 0, on an error prints ErrorMessage on standard error
  /// and gives 2 (the exit status either way); gives nothing when the
  /// program is to run.
  std::optional<int> ParseOrExit(int argc, const char* const* argv) const;

 private:
  struct Option {
    std::string name;
    bool takesValue = false;
    Check take;  ///< for a flag, called with an empty value
  };
  struct Slot {
    std::string name;
    std::string* value = nullptr;
    bool required = false;
  };
  CommandLine& Add(const std::string& name, bool takesValue, Check take);

  std::string program_;
  std::string usage_;
  std::vector<Option> options_;
  std::vector<Slot> positionals_;
};

}  // namespace trufflo
