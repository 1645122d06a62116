#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/four_char_code.h"
#include "platform/foundation/runloop.h"
#include "platform/script/object_forms.h"
#include "platform/script/runner.h"
#include "platform/script/script_bus.h"
#include "platform/script/script_forms.h"

using namespace platform;
using script::PlayerCommand;
using script::SelfCommand;

namespace {

std::string describe(const script::ScriptValue& v) {
    using VK = script::ScriptValue::Kind;
    switch (v.kind) {
        case VK::number: return std::to_string(static_cast<long long>(v.number));
        case VK::text: return "\"" + v.text + "\"";
        case VK::constant: return "'" + fourCharText(v.code) + "'";
        case VK::list: {
            std::string out = "{";
            for (size_t k = 0; k < v.items.size(); ++k) out += (k ? "," : "") + describe(v.items[k]);
            return out + "}";
        }
        case VK::none: break;
    }
    return "?";
}

// "every rectangles", "rectangles 2" (the document is always the front one here).
std::string describe(const script::Specifier& s) {
    return s.form == script::Specifier::Form::every ? "every " + s.key
                                                    : s.key + " " + std::to_string(s.index);
}

// An object-model command as "kind:target:key=value,...".
std::string describe(const script::ObjectCommand& c) {
    using OK = script::ObjectCommand::Kind;
    std::string out = c.kind == OK::make            ? "make:" + c.classKey
                      : c.kind == OK::setProperties ? "set:"
                                                    : "delete:";
    if (c.target) out += describe(*c.target);
    out += ":";
    for (size_t k = 0; k < c.properties.size(); ++k)
        out += (k ? "," : "") + c.properties[k].key + "=" + describe(c.properties[k].value);
    return out;
}

// A runner whose every way out is recorded.
struct Fakes {
    std::vector<std::string> self;  // "kind:detail" per command
    std::vector<std::pair<std::string, std::string>> programs;
    std::vector<std::pair<std::string, PlayerCommand>> players;
    std::vector<std::pair<std::string, double>> volumes;
    std::vector<std::string> opened;
    int programStatus = 0;
    int playerStatus = 0;
    std::vector<std::string> documents{"Untitled", "script"};

    std::shared_ptr<AppleScriptRunner> runner() {
        AppleScriptRunner::Config config;
        config.self = [this](const SelfCommand& c, std::vector<std::pair<std::string, std::string>>& vars) {
            using K = SelfCommand::Kind;
            std::string entry;
            switch (c.kind) {
                case K::activate: entry = "activate"; break;
                case K::quit: entry = "quit"; break;
                case K::documentName:
                    if (c.document.index > static_cast<int>(documents.size())) return errAENoSuchObject;
                    vars.emplace_back(c.variable, documents[static_cast<size_t>(c.document.index - 1)]);
                    entry = "name:" + c.variable;
                    break;
                case K::closeDocument: {
                    std::string name = c.document.name;
                    if (c.document.kind == script::DocumentRef::Kind::byVariable)
                        for (auto& [k, v] : vars)
                            if (k == c.document.name) name = v;
                    if (c.document.kind == script::DocumentRef::Kind::byIndex)
                        name = "#" + std::to_string(c.document.index);
                    self.push_back("close:" + name);
                    return name == "missing" ? errAENoSuchObject : 0;
                }
                case K::makeNewDocument:
                    entry = std::string("make:") + (c.atBeginning ? "beginning:" : "end:") + c.name;
                    break;
                case K::saveDocument: entry = "save:" + c.document.name; break;
                case K::closeWindow: entry = "closeWindow:" + c.name; break;
                case K::printWindow: entry = "printWindow:" + c.name; break;
                case K::objectCommand: entry = describe(*c.object); break;
                case K::keystrokeReturn: entry = "return"; break;
                case K::clickMenuItem:
                    entry = "menu";
                    for (const auto& t : c.menuPath) entry += ":" + t;
                    break;
                case K::clickControl: entry = "control:" + c.name + ":" + c.menuPath.front(); break;
                case K::controlValue:
                    entry = "get " + c.value + ":" + c.name + ":" + c.menuPath.front();
                    vars.emplace_back("result", "value of " + c.menuPath.front());
                    break;
                case K::setControlValue:
                    entry = std::string("set:") + c.name + ":" + c.menuPath.front() + (c.numeric ? "=#" : "=") + c.value;
                    break;
                case K::choosePopUpItem:
                    entry = "choose:" + c.name + ":" + c.menuPath.front() + ":" + c.menuPath.back();
                    break;
            }
            self.push_back(entry);
            return 0;
        };
        config.program = [this](const std::string& p, const std::string& text) {
            programs.emplace_back(p, text);
            return programStatus;
        };
        config.player = [this](const std::string& a, PlayerCommand c) {
            players.emplace_back(a, c);
            return playerStatus;
        };
        config.playerVolume = [this](const std::string& a, double v) {
            volumes.emplace_back(a, v);
            return playerStatus;
        };
        config.open = [this](const std::string& path) {
            opened.push_back(path);
            return 0;
        };
        return std::make_shared<AppleScriptRunner>(std::move(config));
    }
};

class ScriptRunnerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RunLoop::bindMainThread();
        AppleScriptRunner::quitting() = false;
    }
    Fakes fakes;
};

}  // namespace

TEST_F(ScriptRunnerTest, ScriptsToThisProgramBecomeTypedCommands) {
    struct Case {
        const char* text;
        int status;
        std::vector<std::string> commands;
    } cases[] = {
        {"tell application \"Xelo\"\ntry\nclose document \"Untitled\"\nend try\nend tell",
         0,
         {"close:Untitled"}},
        {"tell application \"Xelo\"\nmake new document at beginning with properties {name:\"Untitled\"}\nend "
         "tell",
         0,
         {"make:beginning:Untitled"}},
        {"tell application \"Xelo\"\nmake new document at the end of documents\nend tell", 0, {"make:end:"}},
        {"tell application  \"Xelo\"\nset myName to name of the first document\ntry\nclose document "
         "myName\nend try\nend tell",
         0,
         {"name:myName", "close:Untitled"}},
        {"tell application \"Xelo\"\ntry\nsave document \"Untitled\" \nend try\nend tell",
         0,
         {"save:Untitled"}},
        {"tell application \"Xelo\"\ntry\nclose the window \"Rawwave Window\"\nend try\nend tell",
         0,
         {"closeWindow:Rawwave Window"}},
        {"tell application \"Xelo\"\ntry\nprint the window \"Grab Image\"\nend try\nend tell",
         0,
         {"printWindow:Grab Image"}},
        {"tell application \"Xelo\"\ntry\nclose window \"script\"\nend try\nend tell",
         0,
         {"closeWindow:script"}},
        {"tell application \"Xelo\"\nactivate\nsave first document\nend tell", 0, {"activate", "save:"}},
        {"tell application \"Xelo\"\nmake new box at end of document 1 with properties {fill color:{65535, "
         "65535, 400},x "
         "position:40, y position:78, width:19, height:177}\nend tell",
         0,
         {"make:rectangles:fillColor={65535,65535,400},xPosition=40,yPosition=78,width=19,height=177"}},
        {"tell application \"Xelo\"\nset the properties of box 2 of front document to {x position:0415, y "
         "position:0189, "
         "width:0132, height:0100}\nend tell",
         0,
         {"set:rectangles 2:xPosition=415,yPosition=189,width=132,height=100"}},
        {"tell application \"Xelo\"\ndelete box of front document\nend tell",
         0,
         {"delete:every rectangles:"}},
        {"tell application \"System Events\"\nkeystroke return\nend tell", 0, {"return"}},
        {"tell application \"System Events\"\nclick menu item \"Brain-State Switch Panel\" of menu \"Other "
         "Windows\" of menu item \"Other Windows\" of menu \"Window\" of menu bar item \"Window\" of menu "
         "bar 1 "
         "of process \"Xelo\"\nend tell",
         0,
         {"menu:Window:Other Windows:Brain-State Switch Panel"}},
        {"tell application \"System Events\"\nclick menu item \"Quit\" of menu \"Xelo\" of menu bar 1\nend "
         "tell",
         0,
         {"menu:Xelo:Quit"}},
        {"TELL APPLICATION \"xelo\"\nQuit\nEND TELL", 0, {"quit"}},
        // A failing command outside a try block is the script's status; inside one it is absorbed.
        {"tell application \"Xelo\"\nclose document \"missing\"\nactivate\nend tell",
         errAENoSuchObject,
         {"close:missing"}},
        {"tell application \"Xelo\"\ntry\nclose document \"missing\"\nactivate\nend try\nactivate\nend tell",
         0,
         {"close:missing", "activate"}},
        {"tell application \"Xelo\"\nset x to name of the document 3\nend tell", errAENoSuchObject, {}},
    };
    for (const auto& c : cases) {
        fakes.self.clear();
        EXPECT_EQ(fakes.runner()->run(c.text), c.status) << c.text;
        EXPECT_EQ(fakes.self, c.commands) << c.text;
    }
}

TEST_F(ScriptRunnerTest, UnknownFormsAnswerTheScriptErrorAndRunNothing) {
    const char* texts[] = {
        "",
        "quit",
        "do shell script \"rm -rf ~\"",
        "try\ndo shell script \"chmod -w ~/Library/Saved' 'Application' "
        "'State/com.tandor.Xelo.savedState/\"\nend try",
        "tell application \"Xelo\"\nactivate\ndo shell script \"touch /tmp/x\"\nend tell",  // refused as a whole
        "tell application \"Xelo\"\nactivate\n",                                            // not closed
        "tell application \"Xelo\"\nactivate\nend try",                                     // wrong end
        "end tell",
        "tell application \"Finder\"\nactivate\nend tell",
        "tell application \"FreeSnap\"\nactivate\nsnap fixed selection\nend tell",
        "tell application \"QuickTime Player\"\nactivate\nnew movie recording\nend tell",
        "tell application \"Xelo\"\ntell application \"XelosoundA\"\nactivate\nend tell\nend tell",
        "tell application \"Safari\"\nactivate\nopen location \"http://example.com\"\nend tell",
        "tell application \"System Events\"\nclick menu item \"Quit\" of menu \"Xelo\"\nend tell",  // no menu bar
        "tell application \"System Events\"\nclick button \"OK\" of window 1 of menu bar 1\nend tell",
    };
    for (const char* text : texts) {
        EXPECT_EQ(fakes.runner()->run(text), errOSAScriptError) << text;
    }
    EXPECT_TRUE(fakes.self.empty());
    EXPECT_TRUE(fakes.programs.empty());
    EXPECT_TRUE(fakes.players.empty());
    EXPECT_TRUE(fakes.opened.empty());
}

TEST_F(ScriptRunnerTest, OtherXeloProgramsGetTheTellBlockOverTheBus) {
    const std::string quitA = "tell application  \"XelosoundA\"\ntry\nQuit\nend try\nend tell";
    auto runner = fakes.runner();
    EXPECT_EQ(runner->run(quitA), 0);
    ASSERT_EQ(fakes.programs.size(), 1u);
    EXPECT_EQ(fakes.programs[0].first, "XelosoundA");
    EXPECT_EQ(fakes.programs[0].second, quitA);

    // Not running: absorbed inside a try block, the status outside one.
    fakes.programStatus = procNotFound;
    EXPECT_EQ(runner->run("tell application \"Glidewave\"\ntry\nquit\nend try\nend tell"), 0);
    EXPECT_EQ(runner->run("tell application  \"XelosoundB\"\nactivate\nend tell"), procNotFound);
    // The other program's own status comes back.
    fakes.programStatus = errOSAScriptError;
    EXPECT_EQ(runner->run("tell application  \"XelosoundC\"\nfrobnicate\nend tell"), errOSAScriptError);
}

TEST_F(ScriptRunnerTest, PlayersGoThroughMprisCommands) {
    auto runner = fakes.runner();
    const std::pair<const char*, PlayerCommand> cases[] = {
        {"tell application \"itunes\"\nplay\nend tell", PlayerCommand::play},
        {"tell application \"itunes\"\npause\nend tell", PlayerCommand::pause},
        {"tell application \"itunes\"\n next track \nend tell", PlayerCommand::next},
        {"tell application \"itunes\"\n previous track \nend tell", PlayerCommand::previous},
        {"tell application \"itunes\"\n back track \nend tell", PlayerCommand::previous},
        {"tell application \"VLC\"\nnext\nend tell", PlayerCommand::next},
        {"tell application \"VLC\"\nstop\nend tell", PlayerCommand::stop},
    };
    for (const auto& [text, command] : cases) {
        fakes.players.clear();
        EXPECT_EQ(runner->run(text), 0) << text;
        ASSERT_EQ(fakes.players.size(), 1u) << text;
        EXPECT_EQ(fakes.players[0].second, command) << text;
    }
    fakes.playerStatus = procNotFound;
    EXPECT_EQ(runner->run("tell application \"VLC\"\nplay\nend tell"), procNotFound);
}

TEST_F(ScriptRunnerTest, PlayerVolumesAreHundredthsOfTheScriptsNumber) {
    auto runner = fakes.runner();
    for (int volume : {0, 50, 100}) {
        fakes.volumes.clear();
        const std::string text =
            "tell application \"itunes\"\nset sound volume to " + std::to_string(volume) + "\nend tell";
        EXPECT_EQ(runner->run(text), 0) << text;
        ASSERT_EQ(fakes.volumes.size(), 1u);
        EXPECT_EQ(fakes.volumes[0].first, "itunes");
        EXPECT_DOUBLE_EQ(fakes.volumes[0].second, volume / 100.0);
    }
    EXPECT_TRUE(fakes.players.empty());
    // Only whole numbers 0..100 are volumes; anything else is refused before it runs.
    fakes.volumes.clear();
    for (const char* line : {"set sound volume to 101", "set sound volume to -5", "set sound volume to 5.5",
                             "set sound volume to x"})
        EXPECT_EQ(runner->run(std::string("tell application \"itunes\"\n") + line + "\nend tell"),
                  errOSAScriptError)
            << line;
    EXPECT_TRUE(fakes.volumes.empty());
}

TEST_F(ScriptRunnerTest, HelpPagesOpenTheNamedFile) {
    auto runner = fakes.runner();
    EXPECT_EQ(
        runner->run("tell application \"Safari\"\nactivate\nset volNameB to "
                    "\":Applications:Xelo:Xelomanual:IndexPage.html\"\nopen the file volNameB\nend tell"),
        0);
    EXPECT_EQ(fakes.opened, std::vector<std::string>{":Applications:Xelo:Xelomanual:IndexPage.html"});
    EXPECT_EQ(runner->run("tell application \"Safari\"\nopen the file nothingSet\nend tell"),
              errOSAScriptError);
}

TEST_F(ScriptRunnerTest, AScriptFromAWorkerRunsOnTheMainThreadAndGivesUpAtQuit) {
    auto runner = fakes.runner();
    std::thread::id ranOn;
    AppleScriptRunner::Config config;
    config.self = [&](const SelfCommand&, std::vector<std::pair<std::string, std::string>>&) {
        ranOn = std::this_thread::get_id();
        return 0;
    };
    auto mainRunner = std::make_shared<AppleScriptRunner>(config);
    std::atomic<int> status{1};  // the worker's answer, polled by the main loop below
    std::thread worker([&] { status = mainRunner->run("tell application \"Xelo\"\nactivate\nend tell"); });
    while (status == 1) RunLoop::main().runOnce(kDefaultRunLoopMode, 0.01);
    worker.join();
    EXPECT_EQ(status.load(), 0);
    EXPECT_EQ(ranOn, std::this_thread::get_id());

    // Nobody serves the main loop any more: the worker is not left waiting.
    AppleScriptRunner::quitting() = true;
    std::thread late([&] { status = mainRunner->run("tell application \"Xelo\"\nactivate\nend tell"); });
    late.join();
    EXPECT_EQ(status.load(), userCanceledErr);
    RunLoop::main().reset();
}

TEST(ScriptBus, WithoutASessionBusNothingAnswers) {
    const char* saved = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const std::string keep = saved ? saved : "";
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/xelo-bus", 1);
    EXPECT_EQ(callRunScript("Xelo", "tell application \"Xelo\"\nactivate\nend tell"), procNotFound);
    EXPECT_EQ(mprisCommand("VLC", PlayerCommand::play), procNotFound);
    EXPECT_EQ(ScriptBusService::start("Xelo", [](const std::string&, std::string&) { return 0; }), nullptr);
    if (saved)
        setenv("DBUS_SESSION_BUS_ADDRESS", keep.c_str(), 1);
    else
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
    EXPECT_EQ(scriptBusName("Xelo"), "org.xelo.Xelo");
    EXPECT_EQ(scriptBusName("QuickTime Player"), "org.xelo.QuickTimePlayer");
}

TEST(ScriptBus, TheOpenerIsNotAskedForAMissingFile) {
    EXPECT_EQ(openWithDefaultApplication("/nonexistent/xelo/IndexPage.html"), fnfErr);
}

// Event scripts read a window's controls, set them and choose a pop-up's items; what they
// read is the script's reply.
TEST_F(ScriptRunnerTest, EventScriptsReadSetAndChooseTheControlsOfAWindow) {
    struct Case {
        const char* statement;
        const char* command;
    } cases[] = {
        {"get value of slider \"BS3Slider\" of window \"Sound Panel\"", "get value:Sound Panel:BS3Slider"},
        {"get title of button \"speak\" of window \"Speech 3\" of process \"Xelo\"", "get title:Speech 3:speak"},
        {"GET VALUE OF static text \"count\" of window \"W\"", "get value:W:count"},
        {"set value of pop up button \"BS3popup\" of window \"Sound Panel\" to 8", "set:Sound Panel:BS3popup=#8"},
        {"set value of slider \"gain\" of window \"W\" to -0.25", "set:W:gain=#-0.25"},
        {"set value of text field \"name\" of window \"W\" to \"a b\"", "set:W:name=a b"},
        {"click menu item \"440 Hz\" of menu 1 of pop up button \"tone\" of window \"W\"", "choose:W:tone:440 Hz"},
        {"click menu item \"440 Hz\" of pop up button \"tone\" of window \"W\"", "choose:W:tone:440 Hz"},
    };
    for (const auto& c : cases) {
        fakes.self.clear();
        std::string reply;
        const std::string text = std::string("tell application \"System Events\"\n") + c.statement + "\nend tell";
        EXPECT_EQ(fakes.runner()->runWithReply(text, reply), 0) << c.statement;
        EXPECT_EQ(fakes.self, std::vector<std::string>{c.command}) << c.statement;
        if (std::string(c.command).starts_with("get"))
            EXPECT_NE(reply.find("value of "), std::string::npos) << reply;
        else
            EXPECT_EQ(reply, "");
    }
    for (const char* refused : {"get value of slider \"x\" of window 1", "set value of slider \"x\" of window \"W\" to",
                                "set value of slider \"x\" of window \"W\" to 1e9x", "get volume of slider \"x\" of window \"W\""})
        EXPECT_EQ(fakes.runner()->run(std::string("tell application \"System Events\"\n") + refused + "\nend tell"),
                  errOSAScriptError)
            << refused;
}

TEST_F(ScriptRunnerTest, ARefusedScriptRepliesWhyAndARunOneRepliesNothing) {
    auto runner = fakes.runner();
    std::string reply = "stale";
    EXPECT_EQ(runner->runWithReply("do shell script \"rm -rf /\"", reply), errOSAScriptError);
    EXPECT_EQ(reply, statusMeaning(errOSAScriptError));
    EXPECT_EQ(runner->runWithReply("tell application \"Xelo\"\nactivate\nend tell", reply), 0);
    EXPECT_EQ(reply, "");
    EXPECT_EQ(fakes.self, std::vector<std::string>{"activate"});
}

// The close-document script of a recording's start (and its variant that keeps an untitled
// note): the front note is closed unless its name says to keep it.
TEST_F(ScriptRunnerTest, TheCloseDocumentScriptChoosesByTheFrontNotesName) {
    const std::string closeUnlessScript =
        "tell application \"Xelo\"\nset NameofDocument to name of the document 1\nset x to 0\nif "
        "NameofDocument "
        "is equal to \"Untitled\" then\nset x to 0\nelse if NameofDocument is equal to \"script\" then\nset "
        "x to "
        "1\nend if\nif x is equal to 0 then\ntry\nclose document 1\nend try\nend if\nend tell";
    std::string closeUnlessUntitled = closeUnlessScript;
    closeUnlessUntitled.replace(closeUnlessUntitled.find("then\nset x to 0"), 15, "then\nset x to 1");
    struct Case {
        const std::string* text;
        const char* front;
        bool closed;
    } cases[] = {
        {&closeUnlessScript, "Untitled", true},       {&closeUnlessScript, "script", false},
        {&closeUnlessScript, "Xelo19122026", true},   {&closeUnlessScript, "SCRIPT", false},
        {&closeUnlessUntitled, "Untitled", false},    {&closeUnlessUntitled, "script", false},
        {&closeUnlessUntitled, "Xelo19122026", true},
    };
    for (const Case& c : cases) {
        fakes.self.clear();
        fakes.documents = {c.front, "other"};
        EXPECT_EQ(fakes.runner()->run(*c.text), 0) << c.front;
        std::vector<std::string> expected{"name:NameofDocument"};
        if (c.closed) expected.push_back("close:#1");
        EXPECT_EQ(fakes.self, expected) << c.front << "\n" << *c.text;
    }
    // No front note: the name fails outside a try, so nothing is closed.
    fakes.self.clear();
    fakes.documents.clear();
    EXPECT_EQ(fakes.runner()->run(closeUnlessScript), errAENoSuchObject);
    EXPECT_TRUE(fakes.self.empty());
}

TEST_F(ScriptRunnerTest, ChoicesAndVariables) {
    struct Case {
        const char* text;
        int status;
        std::vector<std::string> commands;
    } cases[] = {
        {"tell application \"Xelo\"\nset n to 007\nif n = 7 then\nactivate\nelse\nquit\nend if\nend tell",
         0,
         {"activate"}},
        {"tell application \"Xelo\"\nset n to \"a\"\nif n is equal to \"b\" then\nactivate\nelse\nquit\nend "
         "if\nend tell",
         0,
         {"quit"}},
        {"tell application \"Xelo\"\nset n to 1\nset n to 2\nif n is equal to 2 then\nactivate\nend if\nend "
         "tell",
         0,
         {"activate"}},
        {"tell application \"Xelo\"\nset n to 3\nif n is equal to 1 then\nquit\nelse if n is equal to 2 "
         "then\nquit\nend "
         "if\nactivate\nend tell",
         0,
         {"activate"}},
        // A variable never set is the script's error, absorbed by a try around it.
        {"tell application \"Xelo\"\nif y is equal to 1 then\nquit\nend if\nactivate\nend tell",
         errOSAScriptError,
         {}},
        {"tell application \"Xelo\"\ntry\nif y is equal to 1 then\nquit\nend if\nend try\nactivate\nend tell",
         0,
         {"activate"}},
        // Refused before anything runs: a choice outside this program's tell, a branch after
        // "else", an unknown condition or value, an "if" left open or closed as another block.
        {"if x is equal to 1 then\ntell application \"Xelo\"\nactivate\nend tell\nend if",
         errOSAScriptError,
         {}},
        {"tell application \"QuickTime Player\"\nset x to 1\nif x = 1 then\nplay\nend if\nend tell",
         errOSAScriptError,
         {}},
        {"tell application \"Xelo\"\nactivate\nset x to 1\nif x = 1 then\nquit\nelse\nquit\nelse if x = 2 "
         "then\nquit\nend "
         "if\nend tell",
         errOSAScriptError,
         {}},
        {"tell application \"Xelo\"\nactivate\nif x is greater than 1 then\nquit\nend if\nend tell",
         errOSAScriptError,
         {}},
        {"tell application \"Xelo\"\nactivate\nset x to name\nend tell", errOSAScriptError, {}},
        {"tell application \"Xelo\"\nactivate\nif x = 1 then\nquit\nend tell", errOSAScriptError, {}},
        {"tell application \"Xelo\"\nactivate\nif x = 1 then\nquit\nend try\nend tell",
         errOSAScriptError,
         {}},
        {"tell application \"Xelo\"\nactivate\nelse\nend tell", errOSAScriptError, {}},
    };
    for (const auto& c : cases) {
        fakes.self.clear();
        EXPECT_EQ(fakes.runner()->run(c.text), c.status) << c.text;
        EXPECT_EQ(fakes.self, c.commands) << c.text;
    }
}
