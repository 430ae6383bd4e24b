/*
 * Drives Smtp::Send against ScriptedPeer, a local TCP server that greets, answers each command
 * from a reply table and records both the command transcript and the message data. This lets tests
 * check the exact dialogue, the statuses a RecordingObserver collects and each failure result.
 * Further tests cover the MailText encodings and composing, reply parsing by Smtp::TakeReply, and
 * TEmailForm's progress line, its centring and its abandonment when the user closes it mid-send.
 * Each send gets a fresh peer so that its transcript holds that send alone.
 */
#include "devices/MailMessage.h"
#include "devices/SmtpClient.h"
#include "ide/EmailForm.h"
#include "tests/support/QtTestApplication.h"
#include "tests/support/ScratchFolder.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

// The e-mail service against a scripted SMTP peer in this test (it records the
// transcript), never a real mail server.

namespace {

// Answers each command with the reply the script gives for its first word
// (250 for any other), the greeting first; `dropInData` closes the
// connection as soon as message data arrives.
class ScriptedPeer : public QObject {
public:
    // Keyed by the command's first word; the value is the whole reply line, CRLF included, and is
    // written exactly as given.
    std::map<std::string, std::string> replies;
    std::string greeting = "220 test ready\r\n";
    bool dropInData = false;
    // When set, the connection is accepted but never greeted or read, so the client waits until
    // its own timeout ends the attempt.
    bool silent = false;
    // Called with each command's first word before it is answered.
    std::function<void(const std::string&)> onCommand;
    // transcript holds the command lines joined by "\n". data holds the message lines between DATA
    // and the closing dot with their CRLF, and any leading dot is kept as sent.
    std::string transcript;
    std::string data;

    ScriptedPeer()
    {
        // Port 0 lets the system choose a free port, which Port() then reports to the test.
        server.listen(QHostAddress::LocalHost, 0);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            QTcpSocket* socket = server.nextPendingConnection();
            if (silent) return;
            socket->write(greeting.c_str());
            connect(socket, &QIODevice::readyRead, this, [this, socket] { Read(socket); });
        });
    }
    int Port() const { return server.serverPort(); }

private:
    void Read(QTcpSocket* socket)
    {
        // Bytes are gathered across readyRead signals because a line can arrive split over several
        // reads. Only whole CRLF-ended lines are handled, and any tail waits in pending for the
        // next read.
        pending += socket->readAll().toStdString();
        for (;;) {
            const size_t end = pending.find("\r\n");
            if (end == std::string::npos) return;
            const std::string line = pending.substr(0, end);
            pending.erase(0, end + 2);
            if (inData) {
                // Aborting on the first data line, after 354 has gone out, makes the client lose
                // the connection in the middle of the message.
                if (dropInData) {
                    socket->abort();
                    return;
                }
                if (line == ".") {
                    inData = false;
                    socket->write("250 queued\r\n");
                } else {
                    data += line + "\r\n";
                }
                continue;
            }
            transcript += line + "\n";
            // The first word ends at a space or a colon, so "MAIL FROM:<x>" yields "MAIL" and
            // "RCPT TO:<x>" yields "RCPT".
            const std::string word = line.substr(0, line.find_first_of(" :"));
            // The hook runs before the reply is written, so anything it does happens while the
            // client is still waiting for that reply.
            if (onCommand) onCommand(word);
            if (word == "DATA") {
                inData = true;
                socket->write("354 go ahead\r\n");
                continue;
            }
            const auto found = replies.find(word);
            socket->write(found != replies.end() ? found->second.c_str() : "250 ok\r\n");
            if (word == "QUIT") socket->disconnectFromHost();
        }
    }

    QTcpServer server;
    std::string pending;
    bool inData = false;
};

// Keeps every status in order but only the most recent progress pair.
class RecordingObserver : public MailObserver {
public:
    std::vector<AnsiString> statuses;
    int64_t lastSent = 0, lastTotal = 0;
    void Status(const AnsiString& text) override { statuses.push_back(text); }
    void Progress(int64_t sent, int64_t total) override
    {
        lastSent = sent;
        lastTotal = total;
    }
};

// Builds settings with one recipient of each kind. The body holds a line that starts with a dot
// and an empty line, and the user name becomes the EHLO argument in the transcript.
MailSettings Mail(int port)
{
    MailSettings mail;
    mail.user = "tester";
    mail.host = "127.0.0.1";
    mail.from = "me@example.org";
    mail.to = { "a@example.org" };
    mail.cc = { "b@example.org" };
    mail.bcc = { "c@example.org" };
    mail.subject = "Hello";
    mail.body = { "line one", ".starts with a dot", "" };
    mail.port = port;
    return mail;
}

class MailTest : public testing::Test {
protected:
    void SetUp() override { TestApplication(); }
    bool stopped = false;
    RecordingObserver observer;
};

} // namespace

TEST_F(MailTest, SendsTheCommandSequenceAndMessage)
{
    ScriptedPeer peer;
    ASSERT_EQ(Smtp::Send(Mail(peer.Port()), observer, stopped, 2000), Smtp::Result::Sent);
    // One RCPT goes out per address, in To, Cc, Bcc order.
    EXPECT_EQ(peer.transcript,
        "EHLO tester\nMAIL FROM:<me@example.org>\nRCPT TO:<a@example.org>\nRCPT TO:<b@example.org>\n"
        "RCPT TO:<c@example.org>\nDATA\nQUIT\n");
    EXPECT_NE(peer.data.find("From: me@example.org\r\nTo: a@example.org\r\nCc: b@example.org\r\nSubject: Hello\r\n"
                             "MIME-Version: 1.0\r\n"),
        std::string::npos)
        << peer.data;
    // The Bcc address travels only in RCPT and must not appear anywhere in the message data.
    EXPECT_EQ(peer.data.find("c@example.org"), std::string::npos); // Bcc stays out of the headers
    // The body line beginning with a dot must arrive with its dot doubled.
    EXPECT_NE(peer.data.find("\r\n..starts with a dot\r\n"), std::string::npos);
    EXPECT_EQ(observer.statuses,
        (std::vector<AnsiString> {
            "Server Has Been Found", "Connected To Server", "Sending Email", "Finished Sending", "Disconnecting" }));
    EXPECT_EQ(observer.lastSent, observer.lastTotal);
}

TEST_F(MailTest, HeloWhenEhloIsRefusedAndFailures)
{
    struct Case {
        const char* name;
        std::map<std::string, std::string> replies;
        Smtp::Result result;
        AnsiString lastStatus;
    };
    // A 502 to EHLO still ends in a sent message with Disconnecting last. A 550 to RCPT or a 530
    // to MAIL fails the send, each with its own final status spelled exactly as shown.
    const Case cases[] = {
        { "helo", { { "EHLO", "502 no\r\n" } }, Smtp::Result::Sent, "Disconnecting" },
        { "rcpt 550", { { "RCPT", "550 no such user\r\n" } }, Smtp::Result::SendFailed, "Email Failed" },
        { "auth", { { "MAIL", "530 authentication required\r\n" } }, Smtp::Result::SendFailed,
            "Authentecation Failed" },
    };
    for (const Case& test : cases) {
        ScriptedPeer peer;
        peer.replies = test.replies;
        RecordingObserver seen;
        EXPECT_EQ(Smtp::Send(Mail(peer.Port()), seen, stopped, 2000), test.result) << test.name;
        EXPECT_EQ(seen.statuses.back(), test.lastStatus) << test.name;
    }
}

TEST_F(MailTest, ConnectionFailures)
{
    // The probe takes a free port and is destroyed at the end of the block, so nothing listens
    // there and the connection is refused.
    int freePort = 0;
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        freePort = probe.serverPort();
    }
    EXPECT_EQ(Smtp::Send(Mail(freePort), observer, stopped, 2000), Smtp::Result::ConnectFailed);
    EXPECT_EQ(observer.statuses.back(), "Connection Failed");

    ScriptedPeer silent;
    silent.silent = true;
    RecordingObserver seen;
    // The silent peer accepts but never greets; with a 300 ms limit the result is still
    // ConnectFailed, not SendFailed.
    EXPECT_EQ(Smtp::Send(Mail(silent.Port()), seen, stopped, 300), Smtp::Result::ConnectFailed);

    ScriptedPeer dropping;
    dropping.dropInData = true;
    RecordingObserver dropped;
    EXPECT_EQ(Smtp::Send(Mail(dropping.Port()), dropped, stopped, 2000), Smtp::Result::SendFailed);

    // The settings come from the dropping peer, but the port is then moved to a fresh peer. With
    // every recipient list empty, the send fails with "Header Data Is Bad".
    MailSettings noRecipient = Mail(dropping.Port());
    noRecipient.to.clear();
    noRecipient.cc.clear();
    noRecipient.bcc.clear();
    ScriptedPeer peer;
    noRecipient.port = peer.Port();
    RecordingObserver bad;
    EXPECT_EQ(Smtp::Send(noRecipient, bad, stopped, 2000), Smtp::Result::SendFailed);
    EXPECT_EQ(bad.statuses.back(), "Header Data Is Bad");
}

TEST_F(MailTest, AttachmentsTravelAsBase64AndMissingOnesFail)
{
    // Bytes k & 0xFF for k below 300 cover all 256 values once, then 0 to 43 again.
    const std::string path = testing::TempDir() + "attach.bin";
    std::string bytes;
    for (int k = 0; k < 300; ++k)
        bytes += static_cast<char>(k & 0xFF);
    std::ofstream(path, std::ios::binary) << bytes;
    ScriptedPeer peer;
    MailSettings mail = Mail(peer.Port());
    mail.attachments = { path };
    ASSERT_EQ(Smtp::Send(mail, observer, stopped, 2000), Smtp::Result::Sent);
    EXPECT_NE(peer.data.find("filename=\"attach.bin\""), std::string::npos);
    const std::string encoded = MailText::Base64(bytes);
    EXPECT_NE(peer.data.find(encoded), std::string::npos);
    // After the file is removed, the same settings must fail on a new peer and name the path in
    // the final status.
    std::remove(path.c_str());

    ScriptedPeer other;
    mail.port = other.Port();
    RecordingObserver seen;
    EXPECT_EQ(Smtp::Send(mail, seen, stopped, 2000), Smtp::Result::SendFailed);
    EXPECT_EQ(seen.statuses.back(), "Attatchment:" + path + " NotFound");
}

TEST(MailText, EncodingsAndSettings)
{
    // Three bytes encode to four characters and two bytes get one "=" pad; each result ends with
    // CRLF.
    EXPECT_EQ(MailText::Base64("Man"), "TWFu\r\n");
    EXPECT_EQ(MailText::Base64("Ma"), "TWE=\r\n");
    // Byte 0xE9 becomes =E9 and "=" becomes =3D, while the spaces are kept.
    EXPECT_EQ(MailText::QuotedPrintable("caf\xe9 = ok"), "caf=E9 =3D ok");
    EXPECT_EQ(MailText::SingleLine("a\r\nb"), "ab");
    // Lines splits on CRLF or on a bare LF and leaves out the empty lines.
    EXPECT_EQ(MailText::Lines("a\r\n\r\nb\n"), (std::vector<AnsiString> { "a", "b" }));
    MailSettings mail;
    mail.from = "x";
    mail.to = { "y" };
    mail.subject = "Gr\xfc\xdf";
    mail.body = { "na\xefve" };
    AnsiString message, missing;
    // A time of 0 gives the epoch Date header. The non-ASCII subject becomes a windows-1252 Q
    // encoded word, and the body is sent quoted-printable.
    ASSERT_TRUE(MailText::Compose(mail, 0, message, missing));
    EXPECT_NE(message.find("Date: Thu, 01 Jan 1970 00:00:00 +0000\r\n"), AnsiString::npos);
    EXPECT_NE(message.find("Subject: =?windows-1252?Q?Gr=FC=DF?=\r\n"), AnsiString::npos);
    EXPECT_NE(message.find("Content-Transfer-Encoding: quoted-printable\r\n\r\nna=EFve"), AnsiString::npos);
}

TEST(EmailForm, ProgressLineAndActivation)
{
    TestApplication();
    // 1500 of 6000 is 25%. A zero total gives 0% rather than a division by zero.
    EXPECT_EQ(TEmailForm::ProgressLine(1500, 6000), "1500 bytes out of 6000 transferred (25%)");
    EXPECT_EQ(TEmailForm::ProgressLine(0, 0), "0 bytes out of 0 transferred (0%)");
    TEmailForm form;
    EXPECT_EQ(form.windowTitle(), "Email Status");
    form.Status("Sending Email");
    form.Progress(10, 20);
    EXPECT_TRUE(form.ProgressVisible());
    form.Show();
    // Show clears the progress line but keeps the last status text.
    EXPECT_EQ(form.ProgressText(), ""); // each activation starts with an empty progress line
    EXPECT_EQ(form.StatusText(), "Sending Email");
    form.Close();
    EXPECT_FALSE(form.ProgressVisible());
    // Every activation is centred on the screen, also after the user moved it.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QRect centred(
        (screen.width() - form.width()) / 2, (screen.height() - form.height()) / 2, form.width(), form.height());
    // The window is moved by (40, 30) so the next Show must put it back in the centre.
    form.move(form.pos() + QPoint(40, 30));
    form.Show();
    EXPECT_EQ(form.geometry(), centred);
    form.Close();
    form.Show();
    EXPECT_EQ(form.geometry(), centred);
    form.Close();
}

// Closing the window while the message goes out gives the message up as a
// failed send, also while the connection is still being made.
TEST_F(MailTest, ClosingTheWindowAbandonsTheMessage)
{
    TEmailForm form;
    ScriptedPeer peer;
    // Closing the window on the first RCPT is a user close in mid-dialogue, so DATA must never be
    // sent.
    peer.onCommand = [&](const std::string& word) {
        if (word == "RCPT") form.close();
    };
    form.Show();
    EXPECT_EQ(Smtp::Send(Mail(peer.Port()), form, stopped, 2000), Smtp::Result::SendFailed);
    EXPECT_EQ(peer.transcript.find("DATA"), std::string::npos);

    ScriptedPeer silent;
    silent.silent = true;
    form.Show();
    EXPECT_FALSE(form.Abandoned());
    // The close lands about 100 ms into the wait on a peer that never greets, and the result is
    // SendFailed rather than ConnectFailed.
    QTimer::singleShot(100, &form, [&] { form.close(); });
    EXPECT_EQ(Smtp::Send(Mail(silent.Port()), form, stopped, 5000), Smtp::Result::SendFailed);

    form.Show(); // shown again: a new message goes out normally
    ScriptedPeer good;
    EXPECT_EQ(Smtp::Send(Mail(good.Port()), form, stopped, 2000), Smtp::Result::Sent);
    form.Close();
    // Close, unlike the window's own close(), leaves Abandoned false.
    EXPECT_FALSE(form.Abandoned()); // the program's own close abandons nothing
}

TEST(MailReplies, TakenWholeFromTheReceivedBytes)
{
    // Lines that start with "250-" continue one reply, and "250 HELP" ends it. The trailing "22"
    // has no line end yet, and adding "0\n" completes 220 with a bare LF.
    QByteArray pending("250-mail.test\r\n250-SIZE 100\r\n250 HELP\r\n354 go\r\n22");
    EXPECT_EQ(Smtp::TakeReply(pending), 250); // the continuation lines belong to it
    EXPECT_EQ(Smtp::TakeReply(pending), 354);
    EXPECT_EQ(Smtp::TakeReply(pending), Smtp::NoReply); // "22" is not complete yet
    pending += "0\n";
    EXPECT_EQ(Smtp::TakeReply(pending), 220);
    pending = "xyz nonsense\r\na\r\n";
    // A line without a number gives code 0. The one-letter line is dropped, which leaves pending
    // empty.
    EXPECT_EQ(Smtp::TakeReply(pending), 0); // no number: a failure code, not a hang
    EXPECT_EQ(Smtp::TakeReply(pending), Smtp::NoReply); // a line too short for a code is dropped
    EXPECT_TRUE(pending.isEmpty());
}

TEST(MailText, AnAttachmentThatIsNoRegularFileIsMissing)
{
    // A pipe nobody writes would block the composing for ever, a device
    // never end; both are reported as the missing attachment.
    const ScratchFolder folder("qv-mail-pipe");
    const AnsiString pipe = folder.Path("pipe");
    // mkfifo makes a named pipe with no writer, and /dev/zero is a device that never ends.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const AnsiString& path : { pipe, AnsiString("/dev/zero") }) {
        MailSettings mail;
        mail.from = "x";
        mail.to = { "y" };
        mail.attachments = { path };
        AnsiString message, missing;
        EXPECT_FALSE(MailText::Compose(mail, 0, message, missing)) << path;
        EXPECT_EQ(missing, path);
    }
}
