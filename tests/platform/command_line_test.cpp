// The command-line parser the program and its tools share.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/command_line.h"

namespace {

using trufflo::CommandLine;
using Outcome = CommandLine::Outcome;

/// Everything a command line can set, and the parser that sets it.
struct Parsed {
  bool soak = false;
  int spins = 100;
  double hours = 24;
  std::string png = "none";
  std::string family = "chrome";
  std::string area;
  std::string out, folder = "res";
  CommandLine line{"tool", "usage: tool OUT [FOLDER] [--soak] [--spins N] ..."};

  Parsed() {
    line.Flag("--soak", soak)
        .Int("--spins", 1, 1000, spins)
        .Double("--hours", 0.5, 100, hours)
        .Text("--png", png)
        .Choice("--family", {"chrome", "mozilla"}, family)
        .Value("--area",
               [this](const std::string& v) {
                 if (v.find(',') == std::string::npos) return std::string("not X,Y");
                 area = v;
                 return std::string();
               })
        .Positional("OUT", out, true)
        .Positional("FOLDER", folder, false);
  }
  CommandLine::Result Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "tool");
    return line.Parse(static_cast<int>(args.size()), args.data());
  }
};

TEST(CommandLine, TakesWhatItDeclares) {
  Parsed p;
  const auto r = p.Parse({"a.png", "--spins", "7", "--soak", "--hours", "1.5", "--png", "", "--family", "mozilla",
                          "--area", "1,2", "dir"});
  ASSERT_EQ(r.outcome, Outcome::Run) << r.error;
  EXPECT_TRUE(p.soak);
  EXPECT_EQ(p.hours, 1.5);
  EXPECT_EQ(p.png, "");
  EXPECT_EQ(p.family, "mozilla");
  EXPECT_EQ(p.area, "1,2");
  EXPECT_EQ(p.out, "a.png");
  EXPECT_EQ(p.folder, "dir");
  EXPECT_EQ(p.spins, 7);
}

TEST(CommandLine, DefaultsStayWhenAnOptionalIsLeftOut) {
  Parsed p;
  ASSERT_EQ(p.Parse({"a.png"}).outcome, Outcome::Run);
  EXPECT_FALSE(p.soak);
  EXPECT_EQ(p.spins, 100);
  EXPECT_EQ(p.folder, "res");
}

TEST(CommandLine, HelpEndsTheParseUnlessAnErrorCameFirst) {
  Parsed p;
  EXPECT_EQ(p.Parse({"--help"}).outcome, Outcome::Help);
  EXPECT_EQ(p.Parse({"--spins", "x", "--help"}).outcome, Outcome::Error);
  EXPECT_EQ(p.Parse({"a.png", "--soak", "--help"}).outcome, Outcome::Help);
}

TEST(CommandLine, RefusesNamingTheArgument) {
  struct Case {
    std::vector<const char*> args;
    std::string error;
  };
  const std::vector<Case> cases = {
      {{"a.png", "--spins"}, "--spins needs a value"},
      {{"a.png", "--spins", "12x"}, "--spins: \"12x\" is no whole number from 1 to 1000"},
      {{"a.png", "--spins", "1001"}, "--spins: \"1001\" is no whole number from 1 to 1000"},
      {{"a.png", "--spins", ""}, "--spins: \"\" is no whole number from 1 to 1000"},
      {{"a.png", "--spins", "99999999999999999999"}, "--spins: \"99999999999999999999\" is no whole number from 1 to 1000"},
      {{"a.png", "--hours", "nan"}, "--hours: \"nan\" is no number from 0.5 to 100"},
      {{"a.png", "--hours", " 2"}, "--hours: \" 2\" is no number from 0.5 to 100"},
      {{"a.png", "--hours", "0.1"}, "--hours: \"0.1\" is no number from 0.5 to 100"},
      {{"a.png", "--family", "ie"}, "--family: \"ie\" is none of chrome, mozilla"},
      {{"a.png", "--area", "12"}, "--area: not X,Y"},
      {{"a.png", "--bogus"}, "unknown option --bogus"},
      {{"a.png", "-x"}, "unknown option -x"},
      {{"a.png", "--spins=5"}, "unknown option --spins=5"},
      {{"--soak"}, "missing OUT"},
      {{"a.png", "b", "c"}, "unexpected argument \"c\""},
  };
  for (const Case& c : cases) {
    Parsed p;
    const auto r = p.Parse(c.args);
    EXPECT_EQ(r.outcome, Outcome::Error) << c.error;
    EXPECT_EQ(r.error, c.error);
  }
}

TEST(CommandLine, ErrorMessageCarriesTheUsage) {
  Parsed p;
  const auto r = p.Parse({"--nope"});
  EXPECT_EQ(p.line.ErrorMessage(r), "tool: unknown option --nope\nusage: tool OUT [FOLDER] [--soak] [--spins N] ...\n");
}

TEST(CommandLine, ATakenValueMayLookLikeAnOption) {
  Parsed p;
  ASSERT_EQ(p.Parse({"a.png", "--png", "--soak"}).outcome, Outcome::Run);
  EXPECT_EQ(p.png, "--soak");
  EXPECT_FALSE(p.soak);
  ASSERT_EQ(p.Parse({"-", "--png", "-"}).outcome, Outcome::Run) << "a lone dash is an argument";
  EXPECT_EQ(p.out, "-");
}

}  // namespace
