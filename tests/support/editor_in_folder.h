// Tests of one editor (over scripted seams) and a fresh folder of their own,
// removed with everything in it at the end.
//   struct SaveTest : EditorWithSettingsTest<StartedEditor> {};
//   TEST_F(SaveTest, ...) { writeBytes(dir.file("a.ico"), ...); mnuSave_Click(e); }
#pragma once

#include "platform/settings.h"
#include "support/fakes.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

// EditorType: TestEditor as constructed, or StartedEditor as the program
// starts.
template <class EditorType = TestEditor> struct EditorInFolderTest : ::testing::Test {
    testfiles::TempFolder dir;
    EditorType t;
    Editor& e = t.e;
};

// The same with the settings store in the folder (after the editor has
// started) until the test ends, so that what the commands remember stays in
// the test.
template <class EditorType = TestEditor>
struct EditorWithSettingsTest : EditorInFolderTest<EditorType> {
    EditorWithSettingsTest() { UseSettingsFolder(this->dir.file("settings")); }
    ~EditorWithSettingsTest() override { UseSettingsFolder(""); }
};
