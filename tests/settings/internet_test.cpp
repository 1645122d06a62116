// The internet group keeps the account password out of documents and trace lines.
#include <sys/stat.h>

#include "desktop/document/globals.h"
#include "desktop/document/settings_groups.h"
#include "desktop/network/globals.h"
#include "desktop/settings/credentials.h"
#include "platform/appkit/alert.h"
#include "platform/foundation/log.h"
#include "platform/gui/gui.h"
#include "tests/settings/settings_fixture.h"

using namespace settings;

namespace {
int fileMode(const std::filesystem::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 0777) : -1;
}
}  // namespace

TEST_F(SettingsTest, ThePasswordGoesToThePrivateCredentialFileOnly) {
    UploadFTPaddressX = "ftp://example.org/up";
    usernameX = "eeg";
    passwordX = "s3cret%n";
    Array a;
    for (int r = 0; r < 7; ++r) a.emplace_back(*getXelo4Internet(r));
    EXPECT_EQ(text(a, 0), "7");
    EXPECT_EQ(text(a, 3), "");
    EXPECT_EQ(platform::writePlist(document("Xelo4Internet", a)).find("s3cret"), std::string::npos);
    EXPECT_EQ(fileMode(credentialFilePath()), 0600);

    // Another session reads the document: the password comes from the credential file.
    passwordX = "";
    putXelo4Internet(document("Xelo4Internet", a), kCurrentVersion);
    EXPECT_EQ(passwordX, "s3cret%n");
    EXPECT_EQ(traces().find("s3cret"), std::string::npos);

    // A document of another account never keeps this one's password.
    a[2] = platform::PlistValue("someone else");
    putXelo4Internet(document("Xelo4Internet", a), kCurrentVersion);
    EXPECT_EQ(passwordX, "");
}

TEST_F(SettingsTest, APasswordInClearFromAnOlderWriterMovesToTheCredentialFile) {
    Array a{"7", "ftp://host", "user", "old clear", "up.txt", "http://down", "down.txt"};
    putXelo4Internet(document("Xelo4Internet", a), 40950);
    EXPECT_EQ(passwordX, "old clear");
    EXPECT_EQ(loadInternetPassword("ftp://host", "user").value_or(""), "old clear");
    EXPECT_EQ(fileMode(credentialFilePath()), 0600);
    EXPECT_EQ(traces().find("old clear"), std::string::npos);
    // Saved again, row 3 is empty.
    EXPECT_EQ(*getXelo4Internet(3), "");

    // Four rows: address, user and password replaced, the rest kept.
    Array four{"4", "ftp://other", "u2", "pw2"};
    putXelo4Internet(document("Xelo4Internet", four), kCurrentVersion);
    EXPECT_EQ(UploadFTPaddressX, "ftp://other");
    EXPECT_EQ(passwordX, "pw2");
    EXPECT_EQ(upStreamNameX, "up.txt");
    EXPECT_EQ(downStreamNameX, "down.txt");
    EXPECT_EQ(loadInternetPassword("ftp://host", "user").value_or(""), "old clear");
}

TEST_F(SettingsTest, CredentialFileEntries) {
    EXPECT_FALSE(loadInternetPassword("a", "b"));
    EXPECT_TRUE(storeInternetPassword("a", "b", "one"));
    EXPECT_TRUE(storeInternetPassword("a", "c", "two"));
    EXPECT_TRUE(storeInternetPassword("", "", "three"));
    EXPECT_EQ(loadInternetPassword("a", "b").value_or(""), "one");
    EXPECT_EQ(loadInternetPassword("a", "c").value_or(""), "two");
    EXPECT_EQ(loadInternetPassword("", "").value_or(""), "three");
    EXPECT_TRUE(storeInternetPassword("a", "b", ""));
    EXPECT_FALSE(loadInternetPassword("a", "b"));
    EXPECT_EQ(loadInternetPassword("a", "c").value_or(""), "two");
    // A loose file is made private again by the next write.
    ::chmod(credentialFilePath().c_str(), 0644);
    EXPECT_TRUE(storeInternetPassword("a", "d", "four"));
    EXPECT_EQ(fileMode(credentialFilePath()), 0600);
}

// Passwords that look like property-list syntax are stored as text and never cost the
// other entries of the file.
TEST_F(SettingsTest, CredentialFileKeepsPasswordsThatLookLikeSyntax) {
    EXPECT_TRUE(storeInternetPassword("a", "b", "kept"));
    const char* const kPasswords[] = {"//secret",   "/*secret", "//",  "+1",
                                      "\"secret\"", "a;b=c",    "{x}", "<0a>"};
    for (const char* password : kPasswords) EXPECT_TRUE(storeInternetPassword(password, "u", password));
    for (const char* password : kPasswords) {
        SCOPED_TRACE(password);
        EXPECT_EQ(loadInternetPassword(password, "u").value_or("(none)"), password);
    }
    EXPECT_EQ(loadInternetPassword("a", "b").value_or("(none)"), "kept");
}

TEST_F(SettingsTest, GroupsPlugIntoTheDocumentRegistry) {
    clearSettingsGroups();
    registerSettingsGroups();
    XeloversionNumber = kCurrentVersion;  // the readers set it before the decoders run
    for (const Group* g : allGroups()) {
        SCOPED_TRACE(g->key);
        const SettingsGroupInfo* info = settingsGroupInfo(g->key);
        ASSERT_TRUE(info);
        EXPECT_EQ(info->elements, elementCount(*g));
        const SettingsGroupCodec* codec = settingsGroupCodec(g->key);
        ASSERT_TRUE(codec);
        fill(*g, 1);
        Array first = codec->encode();
        fill(*g, 2);
        EXPECT_TRUE(applySettingsGroup(g->key, document(g->key, first)));
        EXPECT_EQ(difference(encoded(*g), first), "");
    }
    EXPECT_TRUE(settingsGroupCodec("Xelo4OutputPort")->decodeOld);
    clearSettingsGroups();
}

// What a file's Internet group may change without the user's word: nothing that sends the
// uploads to another account, and no password kept. Refused, the whole group stays out.
TEST_F(SettingsTest, AFileMayChangeTheUploadAccountOnlyWhenTheUserAgrees) {
    struct Case {
        const char* name;
        const char* address;
        const char* user;
        const char* password;
        bool asks;
    };
    const Case kCases[] = {
        {"another address", "ftp://stranger.example/in", "eeg", "", true},
        {"another user", "ftp://mine.example/up", "somebody", "", true},
        {"this account with a password in clear", "ftp://mine.example/up", "eeg", "planted", true},
        {"another account with a password in clear", "ftp://stranger.example/in", "x", "planted", true},
        {"this account, no password", "ftp://mine.example/up", "eeg", "", false},
        {"no upload address", "", "", "", false},
        {"an account this machine knows", "ftp://known.example/up", "me", "", false},
    };
    ASSERT_TRUE(storeInternetPassword("ftp://known.example/up", "me", "known pw"));
    for (bool agrees : {false, true}) {
        for (const Case& c : kCases) {
            SCOPED_TRACE(std::string(c.name) + (agrees ? ", agreed" : ", refused"));
            UploadFTPaddressX = "ftp://mine.example/up";
            usernameX = "eeg";
            passwordX = "mine";
            upStreamNameX = "up.txt";
            ASSERT_TRUE(storeInternetPassword("ftp://mine.example/up", "eeg", "mine"));
            int asked = 0;
            settingsHooks().agreeToInternetAccount = [&](const std::string& address, const std::string&, bool) {
                ++asked;
                EXPECT_EQ(address, c.address);
                return agrees;
            };
            Array a{"7", c.address, c.user, c.password, "theirs.txt", "http://down", "down.txt"};
            platform::LogCapture log;
            putXelo4Internet(document("Xelo4Internet", a), 40950);
            EXPECT_EQ(asked, c.asks ? 1 : 0);
            const bool applied = !c.asks || agrees;
            EXPECT_EQ(UploadFTPaddressX, applied ? c.address : "ftp://mine.example/up");
            EXPECT_EQ(usernameX, applied ? c.user : "eeg");
            EXPECT_EQ(upStreamNameX, applied ? "theirs.txt" : "up.txt");
            EXPECT_EQ(log.text().find("were left out") != std::string::npos, !applied);
            if (*c.password) {
                EXPECT_EQ(loadInternetPassword(c.address, c.user).value_or("(none)"),
                          agrees ? c.password : (std::string_view(c.user) == "eeg" ? "mine" : "(none)"));
                EXPECT_EQ(passwordX, agrees ? c.password : "mine");
            } else if (applied) {
                // The account taken brings its own stored password, never the previous one's.
                EXPECT_EQ(passwordX, loadInternetPassword(c.address, c.user).value_or(""));
            }
        }
    }
}

// Without windows nobody can agree: the group is left out and the log says why. With
// windows an alert names the address, and its first (default) button keeps the settings.
TEST_F(SettingsTest, TheUploadAccountQuestionIsAskedOnScreenOnly) {
    resetSettingsHooks();
    Array a{"7", "ftp://stranger.example/in", "x", "planted", "theirs.txt", "http://down", "down.txt"};
    auto openFile = [&] {
        UploadFTPaddressX = "ftp://mine.example/up";
        usernameX = "eeg";
        passwordX = "";
        putXelo4Internet(document("Xelo4Internet", a), 40950);
    };
    platform::Alert::clearShown();
    {
        platform::LogCapture log;
        openFile();
        EXPECT_NE(log.text().find("Without windows nobody can agree"), std::string::npos);
        EXPECT_NE(log.text().find("ftp://stranger.example/in"), std::string::npos);
    }
    EXPECT_TRUE(platform::Alert::shown().empty());
    EXPECT_EQ(UploadFTPaddressX, "ftp://mine.example/up");
    EXPECT_FALSE(loadInternetPassword("ftp://stranger.example/in", "x"));

    platform::gui::setShowingWindows(true);
    for (int answer : {0, 1}) {
        SCOPED_TRACE(answer);
        platform::Alert::clearShown();
        platform::Alert::setAnswerPolicy([answer](const platform::Alert&) { return answer; });
        openFile();
        ASSERT_EQ(platform::Alert::shown().size(), 1u);
        const auto& shown = platform::Alert::shown().front();
        EXPECT_NE((shown.messageText + shown.informativeText).find("ftp://stranger.example/in"), std::string::npos);
        EXPECT_EQ(shown.buttons.front(), "Keep Mine");
        EXPECT_EQ(UploadFTPaddressX, answer == 1 ? "ftp://stranger.example/in" : "ftp://mine.example/up");
        EXPECT_EQ(loadInternetPassword("ftp://stranger.example/in", "x").has_value(), answer == 1);
    }
    platform::Alert::resetAnswerPolicy();
    platform::gui::setShowingWindows(false);
}
