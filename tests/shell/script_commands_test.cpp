// Script texts of the box, document, preset and date-name commands, compared byte for byte
// with what a recording runner received; the port commands' questions and files.
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "desktop/brainstate/box_scripts.h"
#include "desktop/document/document.h"
#include "desktop/document/hooks.h"
#include "platform/foundation/log.h"
#include "platform/script/object_forms.h"
#include "platform/script/script_forms.h"
#include "tests/shell/command_fixture.h"
#include "tests/support/test_output.h"

namespace fs = std::filesystem;

namespace {
constexpr const char* kS1 =
    "tell application  \"Xelo\"\nset myName to name of the first document\ntry\nclose document myName\nend "
    "try\nend tell";
constexpr const char* kS2 = "tell application \"Xelo\"\nmake new document at the end of documents\nend tell";
constexpr const char* kS3 = "tell application \"Xelo\"\ntry\nsave document 1\nend try\nend tell";
constexpr const char* kS4 =
    "tell application \"Xelo\"\ntry\nmake new document at the end of documents\nend try\nend tell";
constexpr const char* kS5 = "tell application \"Xelo\"\ntry\nsave document \"Untitled\" \nend try\nend tell";
constexpr const char* kS6 = "tell application \"Xelo\"\ntry\nclose window \"script\"\nend try\nend tell";
constexpr const char* kS8 = "tell application \"Xelo\"\ndelete box of front document\nend tell";

// The one statement inside a script's tell block, read as the program's own script reader does.
platform::script::SelfCommand readBack(const std::string& script) {
    const size_t first = script.find('\n') + 1;
    const std::string statement = script.substr(first, script.rfind('\n') - first);
    auto command = platform::script::parseSelfStatement(statement);
    EXPECT_TRUE(command.has_value()) << statement;
    return command.value_or(platform::script::SelfCommand{});
}

// The number a box command sets a property to; NaN when it sets none.
double setting(const platform::script::SelfCommand& command, const char* key) {
    if (!command.object) return std::nan("");
    for (const auto& p : command.object->properties)
        if (p.key == key) return p.value.number;
    return std::nan("");
}
}  // namespace

class ScriptCommands : public CommandTest {};

TEST_F(ScriptCommands, BoxGeometryIsWrittenInFourCharacterFieldsAndNeverCut) {
    EXPECT_EQ(
        setBSrectangleScript(8, 2, 20, 8, 12),
        "tell application \"Xelo\"\nset the properties of box 8 of front document to {x position: 146, y "
        "position:  78, width:  55, height: 199}\nend tell");
    // 28 and 40 µV above: -10 and -144, the minus sign inside the four characters.
    EXPECT_NE(setBSrectangleScript(1, 2, 28, 8, 12).find("y position: -10,"), std::string::npos);
    EXPECT_NE(setBSrectangleScript(1, 2, 40, 8, 12).find("y position:-144,"), std::string::npos);
    // 0 Hz starts at 36; a high below the low frequency and equal amplitudes give 1.
    const std::string flat = setBSrectangleScript(3, 10, 10, 0, -4);
    EXPECT_NE(flat.find("x position:  36, y position: 189, width:   1, height:   1"), std::string::npos)
        << flat;
    // Far above the canvas: written whole, and the program's own reader takes it.
    const std::string wide = setBSrectangleScript(2, 2, 200, 8, 1000);
    EXPECT_NE(wide.find("y position:-1920,"), std::string::npos) << wide;
    EXPECT_NE(wide.find("width:13690,"), std::string::npos) << wide;
    const auto command = readBack(wide);
    ASSERT_EQ(command.kind, platform::script::SelfCommand::Kind::objectCommand);
    EXPECT_EQ(command.object->target->index, 2);
    EXPECT_EQ(setting(command, "yPosition"), -1920);
    EXPECT_EQ(setting(command, "width"), 13690);

    EXPECT_EQ(
        drawBSrectangleScript(2, 2, 20, 8, 12),
        "tell application \"Xelo\"\nmake new box at end of front document with properties {fill "
        "color:{65535,  2909,   400},x position: 146, y position:  78, width:  55, height: 199}\nend tell");
    EXPECT_NE(drawBSrectangleScript(1, 2, 20, 8, 12).find("{65535,     0, 50400}"), std::string::npos);
    EXPECT_NE(drawBSrectangleScript(12, 2, 20, 8, 12).find("{65535, 65535,   400}"), std::string::npos);
    EXPECT_EQ(setting(readBack(drawBSrectangleScript(2, 2, 60, 8, 12)), "yPosition"), -366);

    setBSrectangle(8, 2, 20, 8, 12);
    drawBSrectangle(2, 2, 20, 8, 12);
    ASSERT_EQ(scripts->count(), 2u);
    EXPECT_EQ(scripts->texts()[0], setBSrectangleScript(8, 2, 20, 8, 12));
    EXPECT_EQ(scripts->texts()[1], drawBSrectangleScript(2, 2, 20, 8, 12));
}

TEST_F(ScriptCommands, DocumentCommandsSendTheirScriptsInOrder) {
    // The new note's file is asked for first.
    platform::FilePanels::setPolicy([](const platform::FilePanelRequest& r) {
        return std::optional(std::vector<std::string>{r.directory + "/" + r.fileName});
    });
    using Command = std::function<void(AMAppController&)>;
    struct Case {
        const char* name;
        Command command;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {"SaveAsBrainNote", [](AMAppController& a) { a.setSaveAsBrainNote(nullptr); }, {kS1, kS2, kS3}},
        {"SaveStartToMax", [](AMAppController& a) { a.setSaveStartToMaxAction(nullptr); }, {kS1, kS2, kS3}},
        {"SaveAsReference", [](AMAppController& a) { a.setSaveAsReference(nullptr); }, {kS3}},
        {"SaveToReference", [](AMAppController& a) { a.setSaveToReferenceAction(nullptr); }, {kS3}},
        {"SaveAsNewReference", [](AMAppController& a) { a.setSaveAsReferenceAction(nullptr); }, {kS4, kS5}},
        {"CloseScriptWindow", [](AMAppController& a) { a.setOnWindowScriptAction(nullptr); }, {kS6}},
        {"EraseAllBoxes", [](AMAppController& a) { a.setEraseAllBS(nullptr); }, {kS8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scripts->clear();
        c.command(*menu);
        EXPECT_EQ(scripts->texts(), c.texts);
    }
    setBufferZeroNewBrainNoteAction = 0;
    BufferZeroNewBrainNoteCloseW = 0;
    scripts->clear();
    menu->setBufferZeroNewBrainNote(nullptr);
    EXPECT_EQ(scripts->texts(), (std::vector<std::string>{kS1, kS2, kS3}));
    EXPECT_EQ(setBufferZeroNewBrainNoteAction, 1);
    EXPECT_EQ(BufferZeroNewBrainNoteCloseW, 0);
    menu->setBufferZeroNewBrainNoteCloseW(nullptr);
    EXPECT_EQ(BufferZeroNewBrainNoteCloseW, 1);
    setBufferZeroNewBrainNoteAction = 0;
    BufferZeroNewBrainNoteCloseW = 0;
    platform::FilePanels::resetPolicy();
}

// The commands that put a new note in the front one's place ask where to save it before
// anything is closed: a cancelled panel sends none of their scripts and sets no flag.
TEST_F(ScriptCommands, ACancelledSavePanelLeavesTheNotesAndFlagsAsTheyWere) {
    platform::FilePanels::resetPolicy();  // every panel cancelled
    platform::FilePanels::clearShown();
    setBufferZeroNewBrainNoteAction = 0;
    BufferZeroNewBrainNoteCloseW = 0;
    const int at = ploop;
    using Command = void (AMAppController::*)(platform::Control*);
    const Command commands[] = {&AMAppController::setSaveAsBrainNote, &AMAppController::setSaveStartToMaxAction,
                                &AMAppController::setBufferZeroNewBrainNote,
                                &AMAppController::setBufferZeroNewBrainNoteCloseW};
    AMAppController* controller = menu;
    ASSERT_NE(controller, nullptr);
    for (const Command command : commands) {
        scripts->clear();
        (controller->*command)(nullptr);
        EXPECT_TRUE(scripts->texts().empty());
    }
    EXPECT_EQ(platform::FilePanels::shown().size(), 4u);
    EXPECT_EQ(setBufferZeroNewBrainNoteAction, 0);
    EXPECT_EQ(BufferZeroNewBrainNoteCloseW, 0);
    EXPECT_EQ(ploop, at) << "Save Whole Recording moved the transport although nothing was saved";
}

TEST_F(ScriptCommands, TheOpenModeCommandsRaiseTheirFlags) {
    setOpenBrainDataOnlyActionX = 0;
    setOpenPreferencesOnlyActionX = setOpenPortRecordingActionX = setOpenPreferencesOnlyAndPortActionX = 0;
    menu->setOpenBrainDataOnlyAction(nullptr);
    EXPECT_EQ(setOpenBrainDataOnlyActionX.load(), 1);
    EXPECT_EQ(setOpenPreferencesOnlyActionX, 0);
    menu->setOpenPortRecordingAction(nullptr);
    EXPECT_EQ(setOpenPortRecordingActionX, 1);
    EXPECT_EQ(setOpenPreferencesOnlyAndPortActionX, 0);
    menu->setOpenPreferencesOnlyAndPortAction(nullptr);
    EXPECT_EQ(setOpenPreferencesOnlyActionX, 1);
    EXPECT_EQ(setOpenPreferencesOnlyAndPortActionX, 1);
    setOpenBrainDataOnlyActionX = 0;
    setOpenPreferencesOnlyActionX = setOpenPortRecordingActionX = setOpenPreferencesOnlyAndPortActionX = 0;
}

TEST_F(ScriptCommands, PresetBoxesDeleteEveryBoxThenDrawEight) {
    menu->set8BSRhythmLRBrainNoteDefault(nullptr);
    ASSERT_EQ(scripts->count(), 2u);
    EXPECT_EQ(scripts->texts()[0], kS8);
    const std::string preset = scripts->texts()[1];
    EXPECT_EQ(preset.rfind(
                  "tell application \"Xelo\"\nmake new box at end of front document with properties {fill "
                  "color:{65535, 0, 50400},x position:415, y position:133, width:32, height:139}\nmake new "
                  "box at end of front document with properties {fill color:{65535, 05535, 400},x "
                  "position:313, y position:133, width:99, height:139}\n",
                  0),
              0u)
        << preset;
    EXPECT_NE(preset.find("{fill color:{65535, 65535, 400},x position:40, y position:133, width:19, "
                          "height:139}\nend tell"),
              std::string::npos)
        << preset;
    size_t lines = 0;
    for (size_t at = preset.find("make new box"); at != std::string::npos;
         at = preset.find("make new box", at + 1))
        ++lines;
    EXPECT_EQ(lines, 8u);
    // Every line is one the program's reader takes.
    const auto parsed = platform::script::parseScript(preset);
    ASSERT_TRUE(parsed.has_value());
    for (const auto& statement : parsed->nodes.front().body)
        EXPECT_TRUE(platform::script::parseSelfStatement(statement.text).has_value()) << statement.text;

    struct Placement {
        std::function<void(AMAppController&)> command;
        const char* fields;
    };
    const Placement placements[] = {
        {[](AMAppController& a) { a.set8BSRhythmLRBrainNote(nullptr); },
         "y position:78, width:32, height:177"},
        {[](AMAppController& a) { a.set8BSRhythmCoherenceBrainNoteDefault(nullptr); },
         "y position:189, width:32, height:15"},
        {[](AMAppController& a) { a.set8BSRhythmCoherenceBrainNote(nullptr); },
         "y position:189, width:32, height:5"},
    };
    for (const Placement& p : placements) {
        scripts->clear();
        p.command(*menu);
        ASSERT_EQ(scripts->count(), 2u);
        EXPECT_NE(scripts->texts()[1].find(p.fields), std::string::npos) << p.fields;
    }
}

TEST_F(ScriptCommands, DateNamesWithAndWithoutTheLoopSuffix) {
    const std::string start = "Thu 16/02/2007 07:03:51 AM";
    menu->saveDocumentwithDate(start);
    loopCount = 3;
    menu->saveDocumentwithDate(start);  // not in loop mode: no suffix
    setLoopModeX = 1;
    menu->saveDocumentwithDate(start);
    loopCount = 123456789;
    menu->saveDocumentwithDate("Mon 01/12/2025 11:59:00 PM");
    const std::string head =
        "tell application \"Xelo\"\nmake new document at beginning with properties {name:\"";
    const std::string tail = "\"}\nend tell";
    EXPECT_EQ(scripts->texts(), (std::vector<std::string>{
                                    head + "Xelo16022007-070351AM" + tail,
                                    head + "Xelo16022007-070351AM" + tail,
                                    head + "Xelo16022007-070351AM-00000003" + tail,
                                    head + "Xelo01122025-115900PM-99999999" + tail,
                                }));
    loopCount = 3;
    menu->saveDocumentwithDateVideo(start);
    EXPECT_EQ(stringDateTime, "Xelo16022007-070351AM");
    menu->saveDocumentwithDateVideo2(start);
    EXPECT_EQ(stringDateTime2, "Xelo16022007-070351AM-00000003.mov");
    EXPECT_EQ(std::strlen(stringDateTime4X) + 1, 35u);
    EXPECT_STREQ(stringDateTime4X, "Xelo16022007-070351AM-00000003.mov");
    setLoopModeX = 0;
    menu->saveDocumentwithDateVideo2(start);
    EXPECT_EQ(std::strlen(stringDateTime4X) + 1, 26u);
}

TEST_F(ScriptCommands, TextCopiesNeverRunPastTheirBuffer) {
    char buffer[8];
    std::memset(buffer, 'x', sizeof buffer);
    const std::string longText = "a text longer than eight bytes";
    char guarded[12];
    std::memset(guarded, '#', sizeof guarded);
    AMAppController::NSStringToCX(&longText, guarded, 8);
    EXPECT_STREQ(guarded, "a text ");
    EXPECT_EQ(guarded[8], '#');
    AMAppController::NSStringToCX(nullptr, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "");
    const std::string shortText = "ok";
    AMAppController::NSStringToCX(&shortText, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "ok");
    EXPECT_STREQ(AMAppController::NSStringToCXXX(nullptr), "");
}

TEST_F(ScriptCommands, PortOnWithoutAPreferenceFileAsksAndCancelWritesNothing) {
    const fs::path folder = testOutputFolder("shell") / "port-on-preferences";
    fs::remove_all(folder);
    fs::create_directories(folder);
    auto& documents = documentHooks();
    const auto previous = documents.preferencesFolder;
    documents.preferencesFolder = [folder] { return folder.string(); };
    answer(1);  // CANCEL
    menu->setPortONAction(nullptr);
    ASSERT_EQ(platform::Alert::shown().size(), 1u);
    EXPECT_EQ(platform::Alert::shown()[0].messageText, "Do you like to make Auto Port Connection ?");
    EXPECT_FALSE(fs::exists(folder / kPortPreferenceFileName));
    EXPECT_EQ(scripts->count(), 0u);
    EXPECT_EQ(setAutoPortONfromPortONActionXXX.load(), 0);
    // Port On and save asks its own question; CANCEL writes nothing either.
    menu->setPortONandLoadPrefAction(nullptr);
    ASSERT_EQ(platform::Alert::shown().size(), 2u);
    EXPECT_EQ(platform::Alert::shown()[1].messageText, "Do you like Save Connection to PreSet ?");
    EXPECT_FALSE(fs::exists(folder / kPortPreferenceFileName));
    // OK writes the port preference file.
    answer(0);
    menu->setPortONandLoadPrefAction(nullptr);
    EXPECT_TRUE(fs::exists(folder / kPortPreferenceFileName));
    documents.preferencesFolder = previous;
}

TEST_F(ScriptCommands, PortOnWithAStoredAutomaticPortOpensItWithoutAsking) {
    const fs::path folder = testOutputFolder("shell") / "port-on-stored";
    fs::remove_all(folder);
    fs::create_directories(folder);
    auto& documents = documentHooks();
    const auto previous = documents.preferencesFolder;
    documents.preferencesFolder = [folder] { return folder.string(); };
    ASSERT_TRUE(
        Xelo4DrawDocument::sharedXelo4DrawDocument().saveDataForPortPreference(kPortPreferenceFileName, 1));
    platform::LogCapture log;
    menu->setPortONAction(nullptr);
    EXPECT_TRUE(platform::Alert::shown().empty());
    EXPECT_NE(log.text().find("Just Port ON :  PortSetupMonitor = 1"), std::string::npos);
    documents.preferencesFolder = previous;
}
