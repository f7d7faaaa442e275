// The commands that leave the program: room pages, the support library's
// pages, and the host name the About box shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/core/commands.h"
#include "app/core/support_library.h"
#include "tests/common/recording_shell.h"

namespace trufflo {
namespace {

TEST(SupportLibrary, UrlHostIsBetweenTheSchemeAndThePath) {
  struct Case {
    const char* url;
    const char* host;
  };
  const Case cases[] = {{"https://www.trufflo.example", "www.trufflo.example"},
                        {"https://www.trufflo.example/contact-support.php", "www.trufflo.example"},
                        {"http://127.0.0.1:8080/games", "127.0.0.1"},
                        {"www.trufflo.example/x?y#z", "www.trufflo.example"},
                        {"https://a.example?tab=1", "a.example"},
                        {"", ""}};
  for (const Case& c : cases) EXPECT_EQ(UrlHost(c.url), c.host) << c.url;
}

TEST(SupportLibrary, MenuCommandsOpenTheirPagesAndLeaveTheRestToTheWindow) {
  RecordingShell shell;
  SupportPages pages;
  pages.gameSite = "https://game.example";
  pages.makerSite = "https://maker.example";
  SupportLibrary support(shell, pages);
  EXPECT_TRUE(RunSupportCommand(support, kRoom50, kNoWindow));
  EXPECT_TRUE(RunSupportCommand(support, kRoomTopics, kNoWindow));
  EXPECT_TRUE(RunSupportCommand(support, kWebsite, kNoWindow));
  EXPECT_TRUE(RunSupportCommand(support, kBugReport, kNoWindow));
  EXPECT_EQ(shell.opened, (std::vector<std::string>{"https://game.example/games/grunzel?tab=50",
                                                    "https://game.example/games/grunzel?tab=topics",
                                                    "https://maker.example/",
                                                    "https://maker.example/contact-support.php?source=hlpmenu"}));
  for (const int id : {kProgramOptions, kTrayOptions, kAbout, kTrayRestore, kAppExit})
    EXPECT_FALSE(RunSupportCommand(support, id, kNoWindow)) << id;
  EXPECT_EQ(shell.opened.size(), 4u);
  EXPECT_EQ(MakerContactPage(pages), "https://maker.example/contact-support.php");
}

}  // namespace
}  // namespace trufflo
