// Every test of this program runs against an X server of its own: a private
// Xvfb started before the first test and stopped after the last (CTest runs
// each test in a process of its own, so each gets a fresh server).
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

class TXvfbEnvironment final : public ::testing::Environment {
public:
    void SetUp() override {
        // The plug-in's text libraries stay loaded after each test unloads
        // Kandrel.so, so that LeakSanitizer names their process-long caches
        // (left out below) instead of reporting an unknown module.
        dlopen("libpangocairo-1.0.so.0", RTLD_NOW | RTLD_NODELETE);
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        FServer = fork();
        ASSERT_GE(FServer, 0);
        if (FServer == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                   "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        ASSERT_FALSE(number.empty()) << "Xvfb did not start";
        setenv("DISPLAY", (":" + number).c_str(), 1);
    }
    void TearDown() override {
        if (FServer <= 0) return;
        kill(FServer, SIGTERM);
        waitpid(FServer, nullptr, 0);
    }

private:
    pid_t FServer = -1;
};

[[maybe_unused]] ::testing::Environment* const gXvfb = ::testing::AddGlobalTestEnvironment(new TXvfbEnvironment);

}  // namespace

// LeakSanitizer (linux-asan): cairo and fontconfig keep caches (fonts,
// glyphs, patterns) for the whole process and free them only in calls a
// plug-in must never make inside a host. What they keep is not ours to free;
// our own objects are still checked.
extern "C" [[gnu::visibility("default"), gnu::used]] const char* __lsan_default_suppressions() {
    return "leak:libcairo.so\n"
           "leak:libfontconfig.so\n";
}

// ThreadSanitizer (linux-tsan): the system's text and drawing libraries are not
// built for it, so what they do inside (fontconfig's and GLib's caches, cairo's
// own two locks taken in either order by drawing and by closing a connection)
// looks racy to it; our calls into them are serialised by the text lock and
// the one editor thread. Only those libraries' frames are left out.
extern "C" [[gnu::visibility("default"), gnu::used]] const char* __tsan_default_suppressions() {
    return "race:libfontconfig.so\n"
           "race:libglib-2.0.so\n"
           "race:libpangoft2-1.0.so\n"
           "race:libpango-1.0.so\n"
           "deadlock:libcairo.so\n";
}
