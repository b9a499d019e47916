#pragma once
// dialog.GameOver: the modal overlay with the result of a finished game.
// The score and its stars, the board's best score, moves and time with an
// award badge beside each record this game set, a thumbnail of the final
// board, and the ways on: the same board again, the board list, the title
// screen and the options, each possibly through an interstitial. The back
// key restarts the board at once, never through an ad.
//
// Parameters: the game's record (PlayData as JSON); an absent record or
// absent fields count as 0 and false.
#include <array>
#include <memory>
#include <string>

#include "core/AdDecision.h"
#include "core/Button.h"
#include "core/PlayData.h"
#include "core/Scene.h"
#include "core/ShadowText.h"
#include "dialog/DialogPanel.h"
#include "dialog/ParReplay.h"
#include "dialog/ShareControl.h"
#include "platform/DisplayObject.h"

class GameOver : public Scene {
public:
    // The records a game can set, in the order their badges are made.
    enum class Award { Score, Moves, Time };
    static constexpr int AWARD_COUNT = 3;

    GameOver() : Scene("OVR.scene") {}

    void createScene(const SceneEvent& event) override;
    void willEnterScene(const SceneEvent& event) override;
    void enterScene(const SceneEvent& event) override;
    void exitScene(const SceneEvent& event) override;
    void destroyScene(const SceneEvent& event) override;
    void overlayEnded(const SceneEvent&) override {}
    // Restarts the same board through the restart scene, without an ad.
    bool onBackKeyPress() override;

    void onRedoPress();
    void onListPress();
    void onHomePress();
    // The "Change settings" text: to the options screen.
    void onSettingsTouch();
    // Practice games: a fewest-moves line replayed in place of the
    // thumbnail, until a tap or the back key ends it.
    void onReplayPress();
    void endReplay();

    // --- what the overlay shows (empty Refs for what it did not make) ---
    const PlayData& playData() const { return playData_; }
    bool applause() const { return applause_; }
    const AdDecision& adDecision() const { return ad_; }
    plat::Ref<plat::Text> scoreText() const { return scoreText_; }
    plat::Ref<plat::Sprite> stars() const { return stars_; }
    // BEST SCORE, BEST MOVES, BEST TIME.
    const std::array<plat::Ref<plat::Text>, 3>& recordLines() const { return recordLines_; }
    plat::Ref<plat::Image> badge(Award a) const { return awards_[index(a)].badge; }
    plat::Ref<plat::Image> glow(Award a) const { return awards_[index(a)].glow; }
    plat::Ref<Button> button(const std::string& frame) const;
    const ShadowText* settingsText() const { return settingsText_.get(); }
    plat::Ref<plat::Group> thumbnail() const { return thumbnail_; }
    const DialogPanel* panel() const { return panel_.get(); }
    bool isTahdahPending() const { return tahdahTimer_ != 0; }
    int frameCount() const { return frame_; }  // frames since willEnterScene
    // Practice games only: "PRACTICE GAME" with the par, and the replay.
    plat::Ref<plat::Text> practiceText() const { return practiceText_; }
    plat::Ref<Button> replayButton() const { return replayButton_; }
    const ParReplay* replay() const { return replay_.get(); }
    // A finished game that is no practice: SHARE, with its result and link.
    ShareControl* share() const { return share_.get(); }

    static constexpr const char* NAME = "dialog.GameOver";
    static constexpr const char* CAPTURE_FILE = "endgame.jpg";  // in the temporary directory
    static constexpr double PANEL_HEIGHT = 380;
    static constexpr double UNFOLD_MS = 200, DIM_MS = 300, FOLD_MS = 400;
    static constexpr double AWARD_DELAY_MS = 200, AWARD_MS = 700;
    static constexpr double TAHDAH_MS = 600;
    static constexpr double THUMB_HEIGHT = 280, THUMB_FRAME = 2, THUMB_FADE_MS = 200;
    static constexpr double LEAVE_MS = 200;      // "fadeOver" to every target
    static constexpr double BACK_KEY_MS = 500;   // "fadeOver" to the restart

private:
    struct AwardParts {
        plat::Ref<plat::Image> glow, badge;
    };
    struct Buttons {
        plat::Ref<Button> redo, list, home;
    };
    static int index(Award a) { return static_cast<int>(a); }

    void createScore(plat::Group& parent);
    void createStars(plat::Group& parent);
    void createRecords(plat::Group& parent);
    void createAwards(plat::Group& parent);
    void createAward(plat::Group& parent, Award a, double size, double x, double y);
    void createButtons(plat::Group& parent);
    void createSettingsText(plat::Group& parent);
    void createThumbnail(plat::Group& parent);
    void createPractice(plat::Group& parent);
    void startTahdah();
    void onFrame();
    void stopFrames();
    void leaveFor(const char* target);
    static void trace(const char* tag, const std::string& message);

    PlayData playData_;
    bool applause_ = false;
    AdDecision ad_;
    std::unique_ptr<DialogPanel> panel_;
    plat::Ref<plat::Text> scoreText_;
    plat::Ref<plat::Sprite> stars_;
    std::array<plat::Ref<plat::Text>, 3> recordLines_;
    std::array<AwardParts, AWARD_COUNT> awards_;
    Buttons buttons_;
    std::unique_ptr<ShadowText> settingsText_;
    plat::Ref<plat::Group> thumbnail_;
    plat::Ref<plat::Text> practiceText_;
    plat::Ref<Button> replayButton_;
    std::unique_ptr<ParReplay> replay_;
    std::unique_ptr<ShareControl> share_;
    plat::Ref<plat::Rect> replayCatcher_;  // a touch anywhere ends the replay
    plat::TimerId tahdahTimer_ = 0;
    plat::ListenerId frameListener_ = 0;
    int frame_ = 0;
    bool leaving_ = false;  // a way out has been taken
};
