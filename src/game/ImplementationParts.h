#pragma once
// The elements of the play screen that the game controller owns; shared by
// the controller's source files, not by its users.
#include <memory>

#include "core/ActorList.h"
#include "core/DancingText.h"
#include "core/SevenDigitDisplay.h"
#include "core/TPSMoveDisplay.h"
#include "core/TPSTimeDisplay.h"
#include "game/BoardViews.h"
#include "game/Implementation.h"
#include "game/OutlookLight.h"
#include "game/Spinner.h"

struct Implementation::Parts {
    std::unique_ptr<ActorList> actors;
    std::unique_ptr<BoardViews> boardViews;
    plat::Ref<plat::Image> background;
    std::unique_ptr<Spinner> backdrop;
    std::unique_ptr<DancingText> statusText;  // absent unless wantDrawHelp
    std::unique_ptr<DancingText> centreText;
    std::unique_ptr<SevenDigitDisplay> score;
    std::unique_ptr<TPSTimeDisplay> time;  // absent unless wantDrawTime
    std::unique_ptr<TPSMoveDisplay> moves;  // absent unless wantDrawMoves
    plat::Ref<Button> undo;
    std::unique_ptr<OutlookLight> light;  // practice only
    plat::Ref<Button> hint;               // practice only
};
