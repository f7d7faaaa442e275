#include "platform/command_line.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <utility>

namespace trufflo {
namespace {

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

std::string Range(const std::string& low, const std::string& high) { return " from " + low + " to " + high; }

std::string Number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

}  // namespace

CommandLine::CommandLine(std::string program, std::string usage)
    : program_(std::move(program)), usage_(std::move(usage)) {
  if (usage_.empty() || usage_.back() != '\n') usage_ += '\n';
}

CommandLine& CommandLine::Add(const std::string& name, bool takesValue, Check take) {
  // A clash of names is a mistake in the program, not the user's.
  for (const Option& o : options_)
    if (o.name == name) throw std::logic_error("command line: " + name + " declared twice");
  if (name.size() < 3 || name.compare(0, 2, "--") != 0 || name == "--help")
    throw std::logic_error("command line: " + name + " is no option name");
  options_.push_back(Option{name, takesValue, std::move(take)});
  return *this;
}

CommandLine& CommandLine::Flag(const std::string& name, bool& on) {
  return Add(name, false, [&on](const std::string&) {
    on = true;
    return std::string();
  });
}

CommandLine& CommandLine::Text(const std::string& name, std::string& value) {
  return Add(name, true, [&value](const std::string& v) {
    value = v;
    return std::string();
  });
}

CommandLine& CommandLine::Int(const std::string& name, long long low, long long high,
                              std::function<void(long long)> set) {
  return Add(name, true, [low, high, set = std::move(set)](const std::string& v) {
    long long n = 0;
    const auto [end, error] = std::from_chars(v.data(), v.data() + v.size(), n);
    if (error != std::errc() || end != v.data() + v.size() || n < low || n > high)
      return Quoted(v) + " is no whole number" + Range(std::to_string(low), std::to_string(high));
    set(n);
    return std::string();
  });
}

CommandLine& CommandLine::Double(const std::string& name, double low, double high, double& value) {
  return Add(name, true, [low, high, &value](const std::string& v) {
    char* end = nullptr;
    const double d = v.empty() || std::isspace(static_cast<unsigned char>(v[0])) ? NAN : std::strtod(v.c_str(), &end);
    if (end != v.c_str() + v.size() || !(d >= low && d <= high))
      return Quoted(v) + " is no number" + Range(Number(low), Number(high));
    value = d;
    return std::string();
  });
}

CommandLine& CommandLine::Choice(const std::string& name, std::vector<std::string> words, std::string& value) {
  return Add(name, true, [words = std::move(words), &value](const std::string& v) {
    std::string list;
    for (const std::string& w : words) {
      if (w == v) {
        value = v;
        return std::string();
      }
      list += (list.empty() ? "" : ", ") + w;
    }
    return Quoted(v) + " is none of " + list;
  });
}

CommandLine& CommandLine::Value(const std::string& name, Check check) { return Add(name, true, std::move(check)); }

CommandLine& CommandLine::Positional(const std::string& name, std::string& value, bool required) {
  positionals_.push_back(Slot{name, &value, required});
  return *this;
}

CommandLine::Result CommandLine::Parse(int argc, const char* const* argv) const {
  auto error = [](std::string text) { return Result{Outcome::Error, std::move(text)}; };
  std::size_t next = 0;  // the next positional to fill
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help") return Result{Outcome::Help, {}};
    if (arg.size() > 1 && arg[0] == '-') {
      const Option* option = nullptr;
      for (const Option& o : options_)
        if (o.name == arg) option = &o;
      if (option == nullptr) return error("unknown option " + arg);
      std::string value;
      if (option->takesValue) {
        if (i + 1 >= argc) return error(arg + " needs a value");
        value = argv[++i];
      }
      const std::string refused = option->take(value);
      if (!refused.empty()) return error(arg + ": " + refused);
      continue;
    }
    if (next >= positionals_.size()) return error("unexpected argument " + Quoted(arg));
    *positionals_[next++].value = arg;
  }
  for (; next < positionals_.size(); ++next)
    if (positionals_[next].required) return error("missing " + positionals_[next].name);
  return Result{};
}

std::string CommandLine::ErrorMessage(const Result& result) const { return program_ + ": " + result.error + "\n" + usage_; }

std::optional<int> CommandLine::ParseOrExit(int argc, const char* const* argv) const {
  const Result result = Parse(argc, argv);
  switch (result.outcome) {
    case Outcome::Run:
      return std::nullopt;
    case Outcome::Help:
      std::fputs(usage_.c_str(), stdout);
      return 0;
    case Outcome::Error:
      std::fputs(ErrorMessage(result).c_str(), stderr);
      return 2;
  }
  return 2;
}

}  // namespace trufflo
