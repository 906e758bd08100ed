// The editor never loses a designer's file: an untitled board's Save asks for a new name in the
// user's own folder, replacing a file asks, "Save first" on quitting saves and then quits, saves go
// through links and keep the file's mode, the recovery file brings back a crashed run's board,
// Revert is undoable, and recent files and drops open what they name.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "authoring/editor/Files.h"
#include "authoring/editor/SafeFile.h"
#include "game/Shape/LevelConfigReader.h"
#include "tests/authoring/editor/EditorWindow.h"

namespace fs = std::filesystem;
using authoring::Ask;

namespace {

const std::string kFixture = std::string(TW_FIXTURES) + "/play/win_once.json";

struct Files : ::testing::Test {
    twtest::TempDir dir;
    std::unique_ptr<twtest::EditorWindow> w;
    authoring::Editor& ed() { return *w->editor; }
    void SetUp() override { w = std::make_unique<twtest::EditorWindow>(dir.path().string()); }
    std::string Level(const std::string& name) {
        fs::copy_file(kFixture, dir / name, fs::copy_options::overwrite_existing);
        return dir / name;
    }
    // A change on the board: a block in the corner.
    void Edit() {
        authoring::Brush b;
        b.tool = authoring::Tool::Block;
        b.kind = 1;
        b.colour = 3;
        ed().SetBrush(b);
        ASSERT_TRUE(ed().Place({0, 0})) << ed().message();
        ASSERT_TRUE(ed().doc().dirty());
    }
};

TEST_F(Files, AnUntitledBoardIsSavedUnderANewNameAndReplacingAFileAsks) {
    const std::string shipped = Level("level7.json");
    const std::string original = twtest::ReadFile(shipped);
    ASSERT_TRUE(ed().Open(shipped)) << ed().message();
    ASSERT_TRUE(ed().New(3, 4));
    Edit();

    // Save on the untitled board: the dialog, empty, in the user's folder, not the last file's.
    EXPECT_FALSE(ed().Save());
    EXPECT_TRUE(ed().fileDialog().open);
    EXPECT_TRUE(ed().fileDialog().saving);
    EXPECT_EQ(ed().fileDialog().folder, w->options.userFolder);
    EXPECT_EQ(ed().fileDialog().name, "");
    w->Key(SDLK_RETURN);
    EXPECT_EQ(twtest::ReadFile(shipped), original);

    // Picking the existing file asks; cancelling keeps it and the dialog, replacing writes it.
    ed().DialogAccept(shipped);
    EXPECT_EQ(ed().question(), Ask::Overwrite);
    EXPECT_TRUE(ed().Answer("cancel"));
    EXPECT_TRUE(ed().fileDialog().open);
    EXPECT_EQ(twtest::ReadFile(shipped), original);
    ed().DialogAccept(shipped);
    EXPECT_TRUE(ed().Answer("replace")) << ed().message();
    EXPECT_FALSE(ed().fileDialog().open);
    EXPECT_NE(twtest::ReadFile(shipped), original);
    EXPECT_EQ(ed().doc().path(), shipped);
    EXPECT_FALSE(ed().doc().dirty());

    // Saving again where the board now comes from asks nothing; a name without extension is a .json.
    Edit();
    EXPECT_TRUE(ed().SaveAs(shipped));
    ed().ShowSaveDialog();
    EXPECT_EQ(ed().fileDialog().name, "level7.json");
    EXPECT_TRUE(ed().DialogAccept(dir / "other"));
    EXPECT_TRUE(fs::exists(dir / "other.json"));
}

TEST_F(Files, QuittingWithSaveFirstOnAnUntitledBoardSavesThenQuits) {
    Edit();
    ed().RequestQuit();
    ASSERT_EQ(ed().question(), Ask::Unsaved);
    EXPECT_FALSE(ed().quitRequested());
    ASSERT_TRUE(ed().Answer("save"));
    ASSERT_TRUE(ed().fileDialog().open) << "an untitled board is named first";
    EXPECT_FALSE(ed().quitRequested());
    ASSERT_TRUE(ed().DialogAccept("mine.json")) << ed().message();
    EXPECT_TRUE(fs::exists(fs::path(w->options.userFolder) / "mine.json"));
    EXPECT_TRUE(ed().quitRequested());
}

TEST_F(Files, CancellingTheQuestionOrTheDialogKeepsTheEditorOpen) {
    Edit();
    ed().RequestQuit();
    ASSERT_TRUE(ed().Answer("cancel"));
    EXPECT_FALSE(ed().quitRequested());
    ed().RequestQuit();
    ASSERT_TRUE(ed().Answer("save"));
    ed().DialogCancel();
    EXPECT_FALSE(ed().quitRequested());
    // A later save does not quit on the earlier question's behalf.
    EXPECT_TRUE(ed().SaveAs(dir / "later.json"));
    EXPECT_FALSE(ed().quitRequested());
    ed().RequestQuit();
    EXPECT_TRUE(ed().quitRequested()) << "nothing unsaved: no question";
}

TEST_F(Files, SavesGoThroughLinksKeepTheModeAndRefuseWhatIsNotAFile) {
    const std::string real = Level("real.json");
    ::chmod(real.c_str(), 0600);
    fs::create_symlink("real.json", dir / "link.json");
    ASSERT_TRUE(ed().Open(dir / "link.json"));
    Edit();
    ASSERT_TRUE(ed().Save()) << ed().message();
    EXPECT_TRUE(fs::is_symlink(dir / "link.json")) << "the link stays a link";
    auto back = ParseLevelConfig(twtest::ReadFile(real), 0);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->shapeDatas.size(), 4u) << "the link's target has the change";
    struct stat st {};
    ASSERT_EQ(::stat(real.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    ASSERT_EQ(::mkfifo((dir / "pipe.json").c_str(), 0644), 0);
    for (const std::string& target : {std::string("/dev/null"), dir / "pipe.json"}) {
        std::string why;
        EXPECT_FALSE(authoring::WriteFileSafely(target, "{}", why)) << target;
        EXPECT_EQ(why, "not a regular file");
    }
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), 5) << "no temporary file is left";
}

TEST_F(Files, TheRecoveryFileBringsBackACrashedRunsBoard) {
    const std::string level = Level("level.json");
    ASSERT_TRUE(ed().Open(level));
    Edit();
    const std::string recovery = ed().RecoveryFile();
    ASSERT_FALSE(recovery.empty());
    w->Frames(30);
    EXPECT_FALSE(fs::exists(recovery)) << "written once the burst of edits is over";
    w->Frames(120);
    ASSERT_TRUE(fs::exists(recovery));
    auto kept = ParseLevelConfig(twtest::ReadFile(recovery), 0);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->shapeDatas.size(), 4u);

    // A run that died leaves its file behind; one whose process is gone is offered back.
    const fs::path dead = fs::path(recovery).parent_path() / "board-1073741823.json";
    fs::copy_file(recovery, dead);
    fs::copy_file(fs::path(recovery).replace_extension(".path"), fs::path(dead).replace_extension(".path"));
    w->Make();
    EXPECT_FALSE(fs::exists(recovery)) << "a run that closes as it should leaves none";
    ASSERT_EQ(ed().question(), Ask::Recover);
    ASSERT_TRUE(ed().Answer("recover")) << ed().message();
    EXPECT_EQ(ed().doc().Export().shapeDatas.size(), 4u);
    EXPECT_EQ(ed().doc().path(), level);
    EXPECT_TRUE(ed().doc().dirty());
    EXPECT_FALSE(fs::exists(dead));

    // Nothing is offered when nothing was left.
    ASSERT_TRUE(ed().Save());
    w->Make();
    EXPECT_EQ(ed().question(), Ask::None);
}

TEST_F(Files, EditsThatNeverPauseAreKeptEveryMinute) {
    authoring::Brush cell;
    cell.tool = authoring::Tool::Cell;
    ed().SetBrush(cell);
    int seconds = 0;
    for (; seconds < 70 && !fs::exists(ed().RecoveryFile()); ++seconds) {
        ASSERT_TRUE(ed().Place({1, 1}));  // a hole, then a cell again: an edit every second
        ed().Frame(1.0f, authoring::Editor::Draw::Never);
    }
    EXPECT_TRUE(fs::exists(ed().RecoveryFile()));
    EXPECT_GE(seconds, 59);
    EXPECT_LE(seconds, 61);
}

TEST_F(Files, RevertLoadsTheSavedFileAndUndoBringsTheChangesBack) {
    const std::string level = Level("level.json");
    ASSERT_TRUE(ed().Open(level));
    const std::string saved = authoring::WriteLevelJson(ed().doc().Export());
    Edit();
    ASSERT_TRUE(ed().Revert()) << ed().message();
    EXPECT_EQ(authoring::WriteLevelJson(ed().doc().Export()), saved);
    EXPECT_FALSE(ed().doc().dirty());
    ASSERT_TRUE(ed().Undo());
    EXPECT_EQ(ed().doc().Export().shapeDatas.size(), 4u);
    EXPECT_TRUE(ed().doc().dirty());
    ASSERT_TRUE(ed().New(3, 4));
    EXPECT_FALSE(ed().Revert()) << "an untitled board has nothing to go back to";
}

TEST_F(Files, RecentFilesAndDropsOpenWhatTheyName) {
    const std::string a = Level("level2.json"), b = Level("level10.json");
    ASSERT_TRUE(ed().Open(a));
    w->editor->InjectDrop(b);
    w->Frames(1);
    EXPECT_EQ(ed().doc().path(), b) << ed().message();
    EXPECT_EQ(ed().recentFiles(), (std::vector<std::string>{b, a}));
    w->Make();
    EXPECT_EQ(ed().recentFiles(), (std::vector<std::string>{b, a})) << "kept under the config folder";

    // A drop on unsaved changes asks first.
    Edit();
    w->editor->InjectDrop(a);
    w->Frames(1);
    EXPECT_EQ(ed().question(), Ask::Unsaved);
    ASSERT_TRUE(ed().Answer("discard"));
    EXPECT_EQ(ed().doc().path(), a);
}

TEST(FileDialog, FoldersFirstThenLevelFilesInNaturalOrder) {
    twtest::TempDir dir;
    for (const char* f : {"level10.json", "level2.json", "Level1.json", "notes.txt", ".hidden.json"}) std::ofstream(dir / f) << "{}";
    fs::create_directory(dir / "pack2");
    fs::create_directory(dir / "pack10");
    std::vector<std::string> names;
    for (const auto& e : authoring::ListFolder(dir.path().string())) names.push_back(e.name + (e.folder ? "/" : ""));
    EXPECT_EQ(names, (std::vector<std::string>{"pack2/", "pack10/", "Level1.json", "level2.json", "level10.json"}));
    EXPECT_TRUE(authoring::NaturalLess("a007", "a10"));
    EXPECT_FALSE(authoring::NaturalLess("a10", "a9"));
}

}  // namespace
