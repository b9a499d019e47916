#pragma once
// The ad service on a scripted network inside a headless engine, with the
// trace log, the build configuration, the user data and the scene manager
// it works with, and a clock the test sets.
#include <memory>

#include "GameFixture.h"
#include "ScriptedAdNetwork.h"
#include "VersionData.h"
#include "core/AdManager.h"
#include "core/UserData.h"
#include "core/Utility.h"
#include "core/storyboard.h"
#include "scene/AdCut.h"

class AdFixture : public GameFixture {
protected:
    void SetUp() override {
        startEngine({.seed = 5});
        plat::Engine* e = engine.get();
        UTL = std::make_unique<Utility>(log, [e] { return e->getTimer(); }, e->random());
        setBuild(false);
        USR = std::make_unique<UserData>(nullptr);
        USR->createDefaults(UserData::makeDefaults({"triangle15_12345"}));
        USR->init();
        auto network = std::make_unique<ScriptedAdNetwork>();
        net = network.get();
        ADM = std::make_unique<AdManager>(std::move(network), false);
        ADM->setClock([this] { return nowSeconds * 1000.0 + 250; });
    }
    void TearDown() override {
        storyboard.reset();
        ADM.reset();
        USR.reset();
        VER.reset();
        UTL.reset();
        GameFixture::TearDown();
    }

    void setBuild(bool isAdFree, bool underage = false) {
        auto v = std::make_unique<VersionData>();
        v->isAdFree = isAdFree;
        v->underageAudience = underage;
        VER = std::move(v);
    }
    void setGamesBegun(int n) { USR->data->playCountPersist = n; }
    // The service started and its first ad asked for, as after start-up.
    void startAds() {
        ADM->setAdmobIDs("app-id", "banner-id", "interstitial-id");
        ADM->init();
        net->emit("init", "");
    }

    // The scene manager with the ad cut scene and plain target scenes.
    void makeScenes() {
        storyboard = std::make_unique<Storyboard>();
        storyboard->registerScene(AdCut::NAME, AdCut::create);
        standIn({"start", "scene.Play", "scene.Redo", "scene.Select", "scene.Title", "scene.Options"});
        storyboard->gotoScene("start", {.effect = "fade", .time = 10});
        frames(3);
    }

    ScriptedAdNetwork* net = nullptr;
    long long nowSeconds = 1000;
};
