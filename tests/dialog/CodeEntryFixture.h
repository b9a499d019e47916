#pragma once
#include <array>
// The keypad open over the info screen of a started game, and a hand that
// taps its keys.
#include <algorithm>
#include <string>

#include "dialog/CodeEntry.h"
#include "scene/Info.h"
#include "scene/MenuFixture.h"

class CodeEntryFixture : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        go(Info::NAME);
        showKeypad();
        ASSERT_NE(keypad(), nullptr);
    }
    void showKeypad() {
        storyboard->showOverlay(CodeEntry::NAME, {.effect = "fade", .time = 100, .isModal = true,
                                                  .modalParentName = Info::NAME});
        frames(5);
    }
    CodeEntry* keypad() const { return dynamic_cast<CodeEntry*>(storyboard->getNamedOverlay(CodeEntry::NAME)); }
    // Taps the keys of the sequence on the keypad itself.
    void type(const std::string& keys) {
        for (char k : keys) {
            // The keys in reading order, three to a row.
            static const std::array<std::string, 12> labels = {"1", "2", "3", "4", "5", "6",
                                                                "7", "8", "9", "*", "0", "#"};
            const auto at = std::find(labels.begin(), labels.end(), std::string(1, k)) - labels.begin();
            ASSERT_LT(at, 12);
            tapOn(keypad()->keys()[at]->object().get());
        }
    }
};
