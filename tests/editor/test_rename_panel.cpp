/*
 * Drives the rename panel over a list of pictures and compares the new names in its preview with
 * those expected. pictures() fills the list and opens the rename tab, the setters change the
 * panel's rules, and newNames() reads the preview back. Until ok() is called the rules live in the
 * panel alone; ok() puts a name layer on the stack, and from then on the setters and reset() also
 * write into that layer while it is selected.
 */
#include "PanelTestSupport.h"
#include "editor/panels/RenamePanelModel.h"
#include "layers/SimpleLayers.h"

namespace lumigraf::editor::test {
namespace {

class RenamePanelTest : public PanelTest<RenamePanelModel, lkRename> {
protected:
    RenamePanelModel& rename = panelModel;

    // Pictures named as given; a name without "." is an entry loaded from a picture.
    void pictures(const std::vector<std::string>& names) {
        oversize = false;
        // One real picture stands behind all entries, since the tests look only at names; the list
        // is then cleared to hold just the names given.
        const std::string source = addPicture("source.png", 8, 8);
        list.ClearList();
        for (const std::string& name : names) {
            ASSERT_TRUE(list.AddEntry(source, name, dir.file(name)));
        }
        model.activate();
        model.tabLockExpired();
        // Chosen last, because without a name layer choosing the tab takes the defaults from the
        // first picture in the list.
        model.chooseTab(lkRename, MouseButton::Left);
    }

    std::vector<std::string> newNames() const {
        std::vector<std::string> names;
        for (const RenameRow& row : rename.rows()) {
            names.push_back(row.newName);
        }
        return names;
    }

    // Call only after ok() has put a name layer in row 0: at() throws on an empty stack, and the
    // cast does not check the kind.
    const TNameLayer& layer() const {
        return static_cast<const TNameLayer&>(*model.layerStack().at(0));
    }
};

using Names = std::vector<std::string>;
using Messages = std::vector<std::string>;

// The pattern is the first picture's name up to its last dot plus ###, a counter of three digits.
// The extension pattern * keeps each picture's own extension, so b.png takes its name from the
// first picture but stays a png.
TEST_F(RenamePanelTest, DefaultsComeFromTheFirstPicture) {
    pictures({"Holiday.2024.jpg", "b.png"});
    EXPECT_EQ(rename.rules().namePattern(), "Holiday.2024###");
    EXPECT_EQ(rename.rules().extensionPattern(), "*");
    EXPECT_EQ(rename.rules().startText(), "0");
    EXPECT_EQ(rename.step(), 1);
    EXPECT_FALSE(rename.rules().letterMode());
    EXPECT_EQ(newNames(), (Names{"Holiday.2024000.jpg", "Holiday.2024001.png"}));
    ASSERT_EQ(rename.rows().size(), 2u);
    EXPECT_EQ(rename.rows()[1].oldName, "b.png");
}

// The counter is start plus row times step: 5, 15, 25, padded to three digits. A picture without
// an extension gets no dot.
TEST_F(RenamePanelTest, ExampleOfTheTripPattern) {
    pictures({"DSC001.jpg", "DSC002.JPG", "notes"});
    rename.setNamePattern("Trip_###");
    rename.setStartText("5");
    rename.setStep(10);
    rename.setCaseText("All to Lowercase");
    EXPECT_EQ(newNames(), (Names{"trip_005.jpg", "trip_015.jpg", "trip_025"}));
}

// Letters count as digits from A = 0 to Z = 25, padded with A: 25 gives AZ, 26 BA, 27 BB. The
// empty extension pattern drops the dot as well.
TEST_F(RenamePanelTest, LetterCounterFromZCarriesInBase26) {
    pictures({"a.jpg", "b.jpg", "c.jpg"});
    // Letter mode comes first, since the start text is checked against the mode in force.
    rename.setLetterMode(true);
    EXPECT_EQ(rename.setStartText("Z"), Messages{});
    rename.setNamePattern("P##");
    rename.setExtensionPattern("");
    EXPECT_EQ(newNames(), (Names{"PAZ", "PBA", "PBB"}));
}

TEST_F(RenamePanelTest, LetterStartWithADigitIsRefusedOnce) {
    pictures({"a.jpg"});
    rename.setLetterMode(true);
    // One digit spoils the whole text: the b is not kept, and the start is A with counter 0.
    EXPECT_EQ(rename.setStartText("b1"), Messages{"         Please import an alphabet."});
    EXPECT_EQ(rename.rules().startText(), "A");
    EXPECT_EQ(rename.rules().counterStart(), 0);
}

TEST_F(RenamePanelTest, DownArrowBelowZeroIsRefusedInBothModes) {
    pictures({"a.jpg"});
    EXPECT_EQ(rename.stepStart(-1), Messages{"         Please import a valid digit."});
    EXPECT_EQ(rename.rules().startText(), "0");
    EXPECT_EQ(rename.rules().counterStart(), 0);
    rename.setLetterMode(true);
    EXPECT_EQ(rename.stepStart(-1), Messages{"         Please import an alphabet."});
    EXPECT_EQ(rename.rules().startText(), "A");
    EXPECT_EQ(rename.stepStart(1), Messages{});
    EXPECT_EQ(rename.rules().startText(), "B");
}

struct CaseCase {
    const char* caseText;
    Names expected;
};

class RenameCase : public RenamePanelTest, public ::testing::WithParamInterface<CaseCase> {};

TEST_P(RenameCase, ChangesOnlyItsPart) {
    pictures({"Ab.Jpg", "notes"});
    // The * stands for the picture's old name, so Ab becomes xAb0. The case change applies to the
    // finished name, pattern letters included: the x can turn into X too.
    rename.setNamePattern("x*#");
    rename.setCaseText(GetParam().caseText);
    EXPECT_EQ(newNames(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Choices, RenameCase,
    ::testing::Values(CaseCase{"No Change", {"xAb0.Jpg", "xnotes1"}},
                      CaseCase{"File name to Capital", {"XAB0.Jpg", "XNOTES1"}},
                      CaseCase{"File name to Lowercase", {"xab0.Jpg", "xnotes1"}},
                      CaseCase{"Extension to Capital", {"xAb0.JPG", "xnotes1"}},
                      CaseCase{"Extension to Lowercase", {"xAb0.jpg", "xnotes1"}},
                      CaseCase{"All to Capital", {"XAB0.JPG", "XNOTES1"}},
                      CaseCase{"All to Lowercase", {"xab0.jpg", "xnotes1"}},
                      CaseCase{"Title Case", {"xAb0.Jpg", "xnotes1"}}));

TEST_F(RenamePanelTest, TwoLetterStartIsKeptAsItsFirstLetterInTheLayer) {
    pictures({"a.jpg", "b.jpg"});
    rename.setLetterMode(true);
    // As a counter BA is 26, but the layer holds a single start letter, B. Loading the layer back
    // therefore gives counter 1 and the names B and C.
    rename.setStartText("BA");
    rename.setNamePattern("#");
    EXPECT_EQ(newNames(), (Names{"BA.jpg", "BB.jpg"}));
    ASSERT_EQ(rename.ok(), 0);
    EXPECT_EQ(layer().Settings.AlphaSerial, 1);
    EXPECT_EQ(layer().Settings.DigitSerial, 0);
    EXPECT_EQ(layer().Settings.StartLetter, 'B');
    model.selectRow(-1);
    rename.reset();
    EXPECT_EQ(layer().Settings.StartLetter, 'B'); // not selected: not reset
    model.selectRow(0);
    ASSERT_EQ(model.loadSelectedLayer(), lkRename);
    EXPECT_TRUE(rename.rules().letterMode());
    EXPECT_EQ(rename.rules().counterStart(), 1);
    EXPECT_EQ(newNames(), (Names{"B.jpg", "C.jpg"}));
}

TEST_F(RenamePanelTest, ResetWritesTheDefaultsIntoASelectedLayer) {
    pictures({"a.jpg"});
    rename.setLetterMode(true);
    rename.setStartText("K");
    rename.setNamePattern("q#");
    ASSERT_EQ(rename.ok(), 0);
    // ok() leaves its layer selected, so reset() reaches the layer as well as the panel.
    rename.reset();
    EXPECT_EQ(layer().NamePattern, "a###");
    EXPECT_EQ(layer().Settings.DigitSerial, 1);
    EXPECT_EQ(layer().Settings.StartNumber, 0);
    EXPECT_EQ(layer().Settings.Step, 1);
}

TEST_F(RenamePanelTest, StepZeroGivesEveryPictureTheSameName) {
    pictures({"a.jpg", "b.jpg", "c.jpg"});
    rename.setNamePattern("Same##");
    rename.setStartText("7");
    rename.setStep(0);
    // The preview shows the collision; the batch asks before overwriting.
    EXPECT_EQ(newNames(), (Names{"Same07.jpg", "Same07.jpg", "Same07.jpg"}));
}

TEST_F(RenamePanelTest, PatternWithoutCounterRepeatsTheName) {
    pictures({"a.jpg", "b.jpg"});
    rename.setNamePattern("photo");
    EXPECT_EQ(newNames(), (Names{"photo.jpg", "photo.jpg"}));
}

// The pattern reads First###, not FIRST###: the case choice is applied only when the names are
// built.
TEST_F(RenamePanelTest, ResetKeepsTheCaseChoice) {
    pictures({"First.jpg"});
    rename.setCaseText("All to Capital");
    rename.setLetterMode(true);
    rename.setStartText("C");
    rename.setStep(5);
    rename.setNamePattern("zz");
    rename.reset();
    EXPECT_EQ(rename.rules().namePattern(), "First###");
    EXPECT_FALSE(rename.rules().letterMode());
    EXPECT_EQ(rename.step(), 1);
    EXPECT_EQ(rename.rules().caseText(), "All to Capital");
    EXPECT_EQ(newNames(), (Names{"FIRST000.JPG"}));
}

TEST_F(RenamePanelTest, OkFillsTheLayerOnceAndHandlersEditIt) {
    pictures({"a.jpg", "b.jpg"});
    rename.setNamePattern("n#");
    rename.setStartText("12");
    rename.setStep(3);
    rename.setCaseText("Extension to Capital");
    ASSERT_EQ(rename.ok(), 0);
    EXPECT_EQ(layer().Settings.DigitSerial, 1);
    EXPECT_EQ(layer().Settings.StartNumber, 12);
    EXPECT_EQ(layer().Settings.Step, 3);
    // The stored mode is the choice's place, counted from 0, in the order of the case table above:
    // Extension to Capital is 3, No Change 0.
    EXPECT_EQ(layer().Settings.CaseMode, 3);
    EXPECT_EQ(layer().NamePattern, "n#");
    EXPECT_EQ(layer().ExtensionPattern, "*");
    EXPECT_EQ(rename.ok(), std::nullopt);
    EXPECT_EQ(model.layerStack().size(), 1u);

    rename.setNamePattern("m#");
    rename.setStartText("20");
    rename.setStep(4);
    rename.setCaseText("No Change");
    rename.setExtensionPattern("*x");
    // Switched last, as 20 is a start text for digits only.
    rename.setLetterMode(true);
    EXPECT_EQ(layer().NamePattern, "m#");
    EXPECT_EQ(layer().Settings.StartNumber, 20);
    EXPECT_EQ(layer().Settings.Step, 4);
    EXPECT_EQ(layer().Settings.CaseMode, 0);
    EXPECT_EQ(layer().ExtensionPattern, "*x");
    EXPECT_EQ(layer().Settings.AlphaSerial, 1);
}

TEST_F(RenamePanelTest, HandlersDoNothingWhileRendersAreSuspended) {
    pictures({"a.jpg"});
    // The guard has to stay in a named variable: renders are suspended until it is destroyed.
    const FlagGuard suspended = model.suspendRender();
    EXPECT_EQ(rename.setStartText("x"), Messages{});
    rename.setStep(9);
    rename.setCaseText("All to Capital");
    rename.setExtensionPattern("q");
    EXPECT_EQ(rename.rules().startText(), "0");
    EXPECT_EQ(rename.step(), 1);
    EXPECT_EQ(rename.rules().caseText(), "No Change");
    EXPECT_EQ(rename.rules().extensionPattern(), "*");
}

TEST_F(RenamePanelTest, TabKeepsTheValuesOfAnExistingLayer) {
    pictures({"a.jpg"});
    rename.setNamePattern("kept#");
    model.chooseTab(lkRename, MouseButton::Left);
    EXPECT_EQ(rename.rules().namePattern(), "a###"); // no layer: the defaults again
    rename.setNamePattern("kept#");
    ASSERT_TRUE(rename.ok());
    model.chooseTab(lkText, MouseButton::Left);
    model.chooseTab(lkRename, MouseButton::Left);
    EXPECT_EQ(rename.rules().namePattern(), "kept#");
}

TEST_F(RenamePanelTest, PreviewFollowsTheListWhenTheEditorOpensAgain) {
    pictures({"a.jpg"});
    ASSERT_TRUE(rename.ok());
    model.close();
    const std::string source = dir.file("source.png");
    ASSERT_TRUE(list.AddEntry(source, "late.png", dir.file("late.png")));
    // Activating rebuilds the preview from the list, so the picture added while the editor was
    // closed gets the next number.
    model.activate();
    EXPECT_EQ(newNames(), (Names{"a000.jpg", "a001.png"}));
}

} // namespace
} // namespace lumigraf::editor::test
