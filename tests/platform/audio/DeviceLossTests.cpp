// A sound device lost while the game plays, made real: OpenAL's wave-writer driver writes the mix
// into a FIFO that the test reads; closing the reading end makes the driver's next write fail, and
// OpenAL reports the device disconnected, as it does for pulled-out headphones. OpenAL reads its
// driver settings once per process, so each case runs in a fresh copy of this program (gtest's
// "threadsafe" death-test style re-runs the binary for the statement).
//
// These two wait on OpenAL's mixer thread in real time (up to a few seconds), so they are left out
// of the usual test run, which waits for no clock: IRONLAP_DEVICE_TESTS=1 runs them.
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <thread>

#include "AudioFixture.h"
#include "platform/audio/OpenAlBackend.h"

namespace ironlap::testing {
namespace {

/// The speaker the wave driver plays into: a FIFO at a fixed path, read by this end.
class FifoSpeaker {
public:
    explicit FifoSpeaker(std::filesystem::path dir) : dir_(std::move(dir)), path_(dir_ / "speaker.fifo") {
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        plugIn();
        std::ofstream(dir_ / "alsoft.conf")
            << "[general]\ndrivers = wave\n[wave]\nfile = " << path_.string() << "\n";
        setenv("ALSOFT_CONF", (dir_ / "alsoft.conf").c_str(), 1);
        setenv("ALSOFT_DRIVERS", "wave", 1);
        std::signal(SIGPIPE, SIG_IGN);  // a write to a FIFO nobody reads fails instead
    }
    ~FifoSpeaker() {
        unplug();
        std::filesystem::remove_all(dir_);
    }
    /// A new FIFO at the path, with its reading end open (so the driver's open does not wait).
    void plugIn() {
        mkfifo(path_.c_str(), 0600);
        fd_ = open(path_.c_str(), O_RDONLY | O_NONBLOCK);
    }
    /// Closes the reading end and takes the FIFO away: the device that wrote to it is lost.
    void unplug() {
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
        std::filesystem::remove(path_);
    }
    /// Leaves a folder where the FIFO was: the next device open fails.
    void blockThePath() { std::filesystem::create_directories(path_); }
    /// True when sound arrives within two seconds: the wave driver is the one playing.
    bool hearsSomething() {
        pollfd p{fd_, POLLIN, 0};
        return poll(&p, 1, 2000) == 1;
    }

private:
    std::filesystem::path dir_, path_;
    int fd_ = -1;
};

/// Runs frames until `done`, giving OpenAL's mixer thread a millisecond between them; false when
/// it does not come within about five seconds.
bool runUntil(World& world, const std::function<bool()>& done) {
    for (int i = 0; i < 5000; ++i) {
        world.runFrame(kFrame);
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

/// Plays an engine loop and a long one-shot, pulls the speaker out, and checks what survives.
/// `secondDevice`: whether a default device can be opened afterwards.
void unplugMidRace(bool secondDevice) {
    World world;  // made first, closed last: the speaker's reading end closes before the device
    FifoSpeaker speaker(std::filesystem::temp_directory_path() /
                        ("ironlap-unplug-" + std::to_string(getpid())));
    DiagnosticCapture capture;
    auto device = OpenAlBackend::open();
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(speaker.hearsSomething()) << "OpenAL does not play through the wave driver";
    OpenAlBackend& out = *device;
    world.addSystem(std::make_unique<AudioSystem>(std::move(device)));
    SoundSource& engine = playLoop(world, "Engine");
    SoundSource& horn = world.createObject("Horn").addComponent<SoundSource>();
    horn.setClip(tone("horn", 30.0, 882, 8000));
    horn.play();
    world.runFrame(kFrame);
    ASSERT_TRUE(engine.isPlaying() && horn.isPlaying());
    ASSERT_EQ(capture.count(Severity::Warning), 0);

    speaker.unplug();
    if (secondDevice)
        speaker.plugIn();
    else
        speaker.blockThePath();
    ASSERT_TRUE(runUntil(world, [&] { return capture.has(Severity::Warning, "was lost"); }))
        << "the lost device was not noticed";
    for (int i = 0; i < 60; ++i) world.runFrame(kFrame);
    EXPECT_EQ(capture.count(Severity::Warning), 1) << "one warning, not one a frame";
    EXPECT_EQ(capture.count(Severity::Error), 0);
    EXPECT_FALSE(horn.isPlaying()) << "a one-shot cut off by the loss stays cut";
    if (secondDevice) {
        EXPECT_TRUE(capture.has(Severity::Warning, "was lost: sound goes on on the default device"));
        EXPECT_FALSE(out.silent());
        EXPECT_TRUE(engine.isPlaying()) << "the engine loop goes on on the new device";
        horn.play();
        EXPECT_TRUE(horn.isPlaying());
        EXPECT_TRUE(speaker.hearsSomething());
    } else {
        EXPECT_TRUE(capture.has(Severity::Warning, "was lost and no other opens: the game plays on silent"));
        EXPECT_TRUE(out.silent());
        EXPECT_FALSE(engine.isPlaying());
        horn.play();
        world.runFrame(kFrame);
        EXPECT_FALSE(horn.isPlaying());
        EXPECT_EQ(capture.count(Severity::Warning) + capture.count(Severity::Error), 1);
    }
}

class DeviceLossDeathTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("IRONLAP_DEVICE_TESTS"))
            GTEST_SKIP() << "waits on the sound driver in real time; IRONLAP_DEVICE_TESTS=1 runs it";
        GTEST_FLAG_SET(death_test_style, "threadsafe");
    }
};

TEST_F(DeviceLossDeathTest, APulledOutSpeakerIsReplacedByTheDefaultDeviceWithOneWarning) {
    EXPECT_EXIT(
        {
            unplugMidRace(true);
            std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(DeviceLossDeathTest, WithNoDeviceLeftTheGamePlaysOnSilentWithOneWarning) {
    EXPECT_EXIT(
        {
            unplugMidRace(false);
            std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace ironlap::testing
