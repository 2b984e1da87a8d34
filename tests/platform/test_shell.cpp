// Opening an address with the desktop's handler: xdg-open gets the address as one argument,
// unexpanded, runs in a session of its own and is reaped by the loop; without a handler
// the call says so at once. The headless backend only records.

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/uQvShell.h"
#include "support/qv_headless_fixture.h"

namespace fs = std::filesystem;

namespace {

// PATH set to one folder, or that folder before the old PATH, for the test's length.
class TPathFor {
public:
    explicit TPathFor(const fs::path& Folder, bool Only = true)
        : FOld(std::getenv("PATH") ? std::getenv("PATH") : "") {
        setenv("PATH", (Only ? Folder.string() : Folder.string() + ":" + FOld).c_str(), 1);
    }
    ~TPathFor() { setenv("PATH", FOld.c_str(), 1); }

private:
    std::string FOld;
};

fs::path Folder(const char* Name) {
    const fs::path P = fs::current_path() / Name;
    fs::create_directories(P);
    return P;
}

TEST(DesktopOpener, GetsTheAddressAsOneArgumentInItsOwnSessionAndIsReaped) {
    const fs::path Bin = Folder("opener-bin");
    const fs::path Out = Bin / "opened.txt";
    // A stand-in handler that writes its arguments and whether it leads its session.
    {
        std::ofstream Script(Bin / "xdg-open");
        Script << "#!/bin/sh\n"
               << "[ \"$(cut -d' ' -f6 /proc/$$/stat)\" = \"$$\" ] && s=leader || s=member\n"
               << "printf '%s|%s|%s\\n' \"$#\" \"$1\" \"$s\" > '" << Out.string() << "'\n";
    }
    fs::permissions(Bin / "xdg-open", fs::perms::owner_all);
    const String Address = u"https://example.org/a b;$(touch x)&q=`id`";
    {
        const TPathFor Path(Bin, false);
        ASSERT_TRUE(QvSpawnDesktopOpener(Address));
    }
    EXPECT_EQ(QvOpenersRunning(), 1);
    for (int I = 0; I < 500 && QvOpenersRunning() > 0; ++I) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        QvReapOpeners();
    }
    EXPECT_EQ(QvOpenersRunning(), 0);
    std::ifstream In(Out);
    std::string Line;
    std::getline(In, Line);
    EXPECT_EQ(Line, "1|" + StringToUtf8(Address) + "|leader");
    EXPECT_FALSE(fs::exists("x"));
}

TEST(DesktopOpener, WithoutAHandlerReportsFailureAtOnce) {
    const TPathFor Path(Folder("opener-empty"));
    EXPECT_FALSE(QvSpawnDesktopOpener(u"https://example.org"));
    EXPECT_EQ(QvOpenersRunning(), 0);
}

class ShellOpenHeadless : public TQvHeadlessTest {};

TEST_F(ShellOpenHeadless, RecordsTheAddressAndRefusesAnEmptyOne) {
    EXPECT_TRUE(ShellOpen(u"https://www.varnoth.org"));
    EXPECT_FALSE(ShellOpen(u""));
    ASSERT_EQ(Headless->OpenedAddresses().size(), 1u);
    EXPECT_EQ(Headless->OpenedAddresses()[0], u"https://www.varnoth.org");
}

}  // namespace
