#include "tests/support/SilentWave.h"

#include "devices/Modules.h"
#include "devices/SmtpClient.h"
#include "devices/ToneOutput.h"
#include "devices/audio/AudioToneModule.h"
#include "devices/network/NetworkModule.h"
#include "platform/Application.h"
#include "screen/media/MediaService.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>

// The modules loaded on first need (tones, the network, media) wait on events
// the way the core does, so a wait inside each of them runs the work the run
// gave the event pump. Test programs hold the core as the executable does and
// export it: the modules are the built ones, loaded from the build's folder,
// and must reach the one hook state of this process, not a copy of their own.

namespace {

int idleCalls = 0;

void CountIdleCall()
{
    ++idleCalls;
}

class ModuleWaitTest : public testing::Test {
protected:
    void SetUp() override
    {
        idleCalls = 0;
        platform::setIdleWork(&CountIdleCall);
    }
    void TearDown() override { platform::setIdleWork(nullptr); }
};

TEST_F(ModuleWaitTest, ASynchronousWaveSoundRunsTheIdleWork)
{
    const auto make = reinterpret_cast<MakeMediaServiceEntry>(LoadModuleEntry(mediaModuleFile, mediaModuleEntry));
    ASSERT_NE(make, nullptr);
    QTemporaryDir folder;
    const std::string wave = folder.filePath("silence.wav").toStdString();
    WriteSilentWave(wave, 200);
    bool stopped = false;
    std::unique_ptr<MediaService> media(make(&stopped));
    media->PlayWave(wave, false, false);
    EXPECT_GT(idleCalls, 0);
}

TEST_F(ModuleWaitTest, AMailSendRunsTheIdleWork)
{
    ASSERT_NE(LoadModuleEntry(networkModuleFile, networkModuleEntry), nullptr);
    // Nothing answers on port 1: the connection's wait ends with its refusal.
    MailSettings mail;
    mail.host = "127.0.0.1";
    mail.port = 1;
    mail.from = "a@example.com";
    mail.to = { "b@example.com" };
    MailObserver nobody;
    const bool stopped = false;
    EXPECT_NE(Smtp::Send(mail, nobody, stopped, 500), Smtp::Result::Sent);
    EXPECT_GT(idleCalls, 0);
}

TEST_F(ModuleWaitTest, AToneRunsTheIdleWorkWhateverItsPumpArgument)
{
    ASSERT_NE(LoadModuleEntry(audioModuleFile, audioModuleEntry), nullptr);
    const std::unique_ptr<ToneOutput> tones = MakeAudioToneOutput();
    for (const Delays::Pump pump : { Delays::Pump::Yes, Delays::Pump::No }) {
        idleCalls = 0;
        tones->Play(440, 100, pump, nullptr);
        EXPECT_GT(idleCalls, 0);
    }
}

} // namespace
