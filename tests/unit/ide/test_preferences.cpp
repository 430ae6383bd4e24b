/*
 * Exercises the editor's preferences dialog against a live TDurnixEditForm, checking what reaches
 * the editor on Apply and what stays behind on a plain hide. The fixture installs recording
 * message boxes and scripted dialogs before building the editor, so colour pickers answer from a
 * queue and no modal box blocks. Settings live in a temporary folder, so no run touches a real INI
 * file. Each test reads results back through CollectSettings or the editor's own accessors.
 */
#include "ide/DurnixEditForm.h"
#include "ide/IdeDialogs.h"
#include "ide/PreferencesForm.h"
#include "ide/editor/SxEditor.h"
#include "platform/MessageBoxes.h"
#include "platform/gui/Colors.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The editor window and its preferences dialog, shown without a modal loop.
class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Installed before the editor is built so any message raised during construction is
        // recorded rather than shown.
        platform::setMessageBoxes(&boxes);
        IdePaths paths = IdePaths::ForExecutable(folder.path().toStdString() + "/quorvatine");
        paths.settingsFile = folder.path().toStdString() + "/Quorvatine.INI";
        editor = std::make_unique<TDurnixEditForm>(paths, dialogs);
        form = editor->PreferencesForm();
        form->show();
    }
    void TearDown() override
    {
        form->hide();
        // The form is owned by the editor, so it is hidden before the editor is destroyed and only
        // then are the message boxes uninstalled.
        editor.reset();
        platform::setMessageBoxes(nullptr);
    }

    IdeSettings EditorSettings() const { return editor->CollectSettings(); }
    // Each attribute class takes three consecutive values after FirstAttribute; class 4, part 2
    // reads FirstAttribute + 14.
    int Attribute(const IdeSettings& s, int attributeClass, int part) const
    {
        return s.values[static_cast<size_t>(IdeSettings::FirstAttribute + 3 * attributeClass + part)];
    }

    QTemporaryDir folder;
    platform::RecordingMessageBoxes boxes;
    ScriptedIdeDialogs dialogs;
    std::unique_ptr<TDurnixEditForm> editor;
    TPreferencesForm* form = nullptr;
};

TEST_F(PreferencesTest, ApplyWritesBackAndCancelLeavesTheEditorAlone)
{
    // A fresh showing has nothing to apply and selects the third element row.
    EXPECT_FALSE(form->Apply->isEnabled());
    EXPECT_EQ(form->ListBox1->currentRow(), 2);
    const IdeSettings before = EditorSettings();

    form->TabSize->setValue(7);
    form->TextSize->setValue(15);
    form->LineNumbers->setChecked(false);
    EXPECT_TRUE(form->Apply->isEnabled());
    // Hiding without ApplyClick stands for Cancel, so the editor's values must be unchanged.
    form->hide(); // Cancel
    EXPECT_EQ(EditorSettings().values, before.values);

    // The next showing reads the editor again.
    form->show();
    EXPECT_EQ(form->TabSize->value(), before[IdeSettings::TabWidth]);
    form->TabSize->setValue(7);
    form->TextSize->setValue(15);
    form->LineNumbers->setChecked(false);
    form->ApplyClick();
    const IdeSettings after = EditorSettings();
    EXPECT_EQ(after[IdeSettings::TabWidth], 7);
    EXPECT_EQ(editor->Editor()->TabScale(), 7);
    EXPECT_EQ(after[IdeSettings::FontSize], 15);
    EXPECT_FALSE(editor->Editor()->GutterShowLines());
}

TEST_F(PreferencesTest, EachShowingIsCentredOnTheScreen)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QRect centred(
        (screen.width() - form->width()) / 2, (screen.height() - form->height()) / 2, form->width(), form->height());
    EXPECT_EQ(form->geometry(), centred);
    form->hide();
    // Moved by the user, then shown again.
    form->move(form->pos() + QPoint(40, 30));
    form->show();
    EXPECT_EQ(form->geometry(), centred);
    form->hide();
    form->show();
    EXPECT_EQ(form->geometry(), centred);
}

TEST_F(PreferencesTest, TheMarginFollowsItsBoxesOnlyOnceOneIsTouched)
{
    // The editor may show its margin with neither box checked (as a fresh
    // start does); a change elsewhere must not take the margin away.
    editor->hide();
    IdeSettings start = EditorSettings();
    start.SetFlag(IdeSettings::MarginAlwaysOn, false);
    start.SetFlag(IdeSettings::GutterLineNumbers, false);
    start.SetFlag(IdeSettings::GutterShown, true);
    editor->ApplySettings(start);
    // Hiding and reshowing makes the form reread the settings applied just above.
    form->hide();
    form->show();
    EXPECT_TRUE(form->Memo1->Gutter());
    form->TextSize->setValue(13);
    // Changing only the text size must leave the gutter as it was.
    EXPECT_TRUE(form->Memo1->Gutter());
    form->ApplyClick();
    EXPECT_TRUE(editor->Editor()->Gutter());

    form->show();
    form->LineNumbers->setChecked(true);
    // Toggling a box counts as touching it, so from here the gutter follows the unchecked boxes
    // and disappears.
    form->LineNumbers->setChecked(false);
    EXPECT_FALSE(form->Memo1->Gutter());
    form->ApplyClick();
    EXPECT_FALSE(editor->Editor()->Gutter());
}

TEST_F(PreferencesTest, ANewBackgroundCarriesAlongWhatHadTheOldOne)
{
    form->DefaultALL->click();
    form->ListBox1->setCurrentRow(1); // Comments get their own background
    // The scripted picker answers in order: the first click gets 0x123456, the second 0x00FF00.
    dialogs.colours = { 0x123456, 0x00FF00 };
    form->ColourFieldClick(form->BackgroundColor);
    form->ListBox1->setCurrentRow(3); // Numbers still have the editor's
    form->ColourFieldClick(form->EditColor);
    form->ApplyClick();
    const IdeSettings s = EditorSettings();
    EXPECT_EQ(s[IdeSettings::BackgroundColour], 0x00FF00);
    // Class 0 had its own background, so the new editor background does not reach it.
    EXPECT_EQ(Attribute(s, 0, 1), 0x123456);
    for (int k = 1; k < IdeSettings::AttributeClasses; ++k)
        EXPECT_EQ(Attribute(s, k, 1), 0x00FF00) << k;
    // The background box showed the editor's colour, so it follows.
    form->show();
    // Reopening shows the element's background box with the new editor colour.
    form->ShowElement(3);
    EXPECT_EQ(form->BackgroundColor->property("colour").toInt(), 0x00FF00);
}

// A colour field shows exactly its colour, not a shade of it.
TEST_F(PreferencesTest, AColourFieldShowsItsColourExactly)
{
    form->SettingsPages->setCurrentIndex(1);
    for (const int colour : { 0x0000FF, 0xABB077, 0x000000, 0xFFFFFF }) {
        dialogs.colours = { colour };
        form->ColourFieldClick(form->TextColor);
        const QImage shown = form->TextColor->grab().toImage();
        // The centre pixel avoids any frame drawn at the field's edges.
        const QRgb middle = shown.pixel(shown.width() / 2, shown.height() / 2);
        EXPECT_EQ(platform::fromQRgb(middle), colour) << std::hex << colour;
    }
}

TEST_F(PreferencesTest, ElementsAndTheirStyles)
{
    form->DefaultALL->click();
    // The highlighted text has colours but no style.
    form->ShowElement(0);
    for (QCheckBox* box : { form->Bold, form->Italic, form->Underlined, form->StrikeOut }) {
        EXPECT_FALSE(box->isEnabled());
        EXPECT_FALSE(box->isChecked());
    }
    EXPECT_EQ(form->BackgroundColor->property("colour").toInt(), 0x944F25);
    EXPECT_EQ(form->TextColor->property("colour").toInt(), 0xFFFFFF);
    // Operators set the symbols and the word operators together.
    form->ShowElement(5);
    EXPECT_TRUE(form->Bold->isEnabled());
    form->Bold->setChecked(false);
    form->Underlined->setChecked(true);
    form->ApplyClick();
    const IdeSettings s = EditorSettings();
    // Element 5 writes both classes 4 and 9; with Bold cleared and only Underlined checked their
    // style value is 4.
    EXPECT_EQ(Attribute(s, 4, 2), 4);
    EXPECT_EQ(Attribute(s, 9, 2), 4);
    EXPECT_EQ(Attribute(s, 0, 0), 0x008080); // comments, from the defaults
    EXPECT_EQ(Attribute(s, 0, 2), 2);

    // All texts like the normal text.
    form->show();
    form->NoHighLightingClick();
    form->ApplyClick();
    const IdeSettings plain = EditorSettings();
    // After NoHighLightingClick every class carries the same style value as class 1.
    for (int k = 0; k < IdeSettings::AttributeClasses; ++k)
        EXPECT_EQ(Attribute(plain, k, 2), Attribute(plain, 1, 2)) << k;
}

TEST_F(PreferencesTest, PrintBoxesMakeTheWholeOptionSet)
{
    // Every bit set, caption and selection-only among them.
    IdeSettings all = EditorSettings();
    // 0x3F sets all six bits, including the two that no check box shows.
    all.Set(IdeSettings::PrintOptions, 0x3F);
    editor->ApplyPreferences(all);
    form->hide();
    form->show();
    PreferencesModel& model = form->Model();
    for (QCheckBox* box : { form->PrintColor, form->PrintPageNumbers, form->PrintSyntaxColor, form->PrintTimeDate })
        EXPECT_TRUE(box->isChecked());
    form->PrintColor->setChecked(false);
    // Touching one box rebuilds the value from the four boxes alone: 63 drops to 4 | 16 | 32 = 52,
    // losing PrintColor's bit 1 and both unshown bits.
    EXPECT_EQ(model.settings[IdeSettings::PrintOptions], 4 | 16 | 32);
    form->PrintColor->setChecked(true);
    EXPECT_EQ(model.settings[IdeSettings::PrintOptions], 1 | 4 | 16 | 32);
    form->PrintTimeDate->setChecked(false);
    form->ApplyClick();
    // Unchecking PrintTimeDate clears bit 32, so 53 becomes 21 once applied.
    EXPECT_EQ(editor->PrintOptions(), 1 | 4 | 16);
}

TEST_F(PreferencesTest, HintsSplitAtTheBar)
{
    form->ShowHint(form->Apply);
    // The text before the bar fills the first line and the rest fills the second.
    EXPECT_EQ(form->HintLine1->text().toStdString(), "Apply The Settings");
    EXPECT_EQ(form->HintLine2->text().toStdString(), "And Close");
    form->ShowHint(form->SettingsPages->widget(0)->findChild<QLabel*>());
    // A control with no hint clears the lines.
    EXPECT_TRUE(form->HintLine1->text().isEmpty());
    form->ShowHint(form->TextSize);
    EXPECT_EQ(form->HintLine1->text().toStdString(), "Text Size In Points");
    // A hint with no bar leaves the second line empty.
    EXPECT_TRUE(form->HintLine2->text().isEmpty());
}

} // namespace
