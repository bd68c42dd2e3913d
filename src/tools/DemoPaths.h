// The paths of the interface objects the demo taps and watches
// (docs/objects.md), for the demo's roads and the fights in its levels.
#pragma once

#include <string_view>

namespace game::demo_paths {

// The menus, the level select, the panels between levels.
constexpr std::string_view kMainMenu = "Interface/GameplayCanvas/MainMenu";
// Opens Level1 on a fresh save and the level select otherwise, so a tap on it has to be followed
// by a check of the scene.
constexpr std::string_view kPlay = "Interface/GameplayCanvas/MainMenu/PlayButton";
constexpr std::string_view kHowToPlay = "Interface/GameplayCanvas/MainMenu/HowToPlayButton";
// Expected in the menu while the caller-ID service is off, and expected gone soon after its setup
// has finished.
constexpr std::string_view kCallerIdOffer = "Interface/GameplayCanvas/MainMenu/CallerIdOfferButton";
// Tapped once to open the settings and again to close them. The button is not inside the main
// menu, while the panel it opens is.
constexpr std::string_view kSettings = "Interface/GameplayCanvas/Settings";
constexpr std::string_view kSettingsPanel = "Interface/GameplayCanvas/MainMenu/SettingsPanel";
// The control that stands for the service being on: tapping it turns the service off.
constexpr std::string_view kCallerIdOn =
    "Interface/GameplayCanvas/MainMenu/SettingsPanel/CallerIdSettings/CallerIdOnButton";
constexpr std::string_view kQuitPanel = "Interface/BackButtonCanvas/QuitPanel";
// Answers "No" to quitting, so the game stays open.
constexpr std::string_view kQuitNo = "Interface/BackButtonCanvas/QuitPanel/ContinueButton";
constexpr std::string_view kPauseToLevelSelect =
    "Interface/GameplayCanvas/HUD/PausePopUp/LevelSelectButton";
// Must not be shown after the last stage.
constexpr std::string_view kNextLevel = "Interface/GameplayCanvas/LevelComplete/NextLevelButton";
constexpr std::string_view kCompleteToLevelSelect =
    "Interface/GameplayCanvas/LevelComplete/LevelSelectButton";
constexpr std::string_view kRateUs = "Interface/BackButtonCanvas/RateUs";
constexpr std::string_view kRateLater = "Interface/BackButtonCanvas/RateUs/ReviewPage/RateUsSkip";
// After five stars the panel opens again on the thank-you page, with its own "Close".
constexpr std::string_view kRateClose =
    "Interface/BackButtonCanvas/RateUs/GoodReviewPage/GoodReviewClose";
constexpr std::string_view kRateFive = "Interface/BackButtonCanvas/RateUs/ReviewPage/RateStar5";
// A scene name to wait for, not an object path like its neighbours.
constexpr std::string_view kTutorialScene = "Tutorial";
constexpr std::string_view kWeaponsButton = "LevelSelect/WeaponsButton";
// Gone for good once the weapons panel has been opened.
constexpr std::string_view kNewBanner = "LevelSelect/WeaponsButton/NewBanner";
constexpr std::string_view kWeaponsPanel = "LevelSelect/WeaponsPanel";
constexpr std::string_view kWeaponsClose = "LevelSelect/WeaponsPanel/Close";
constexpr std::string_view kExtraHealth = "LevelSelect/WeaponsPanel/ExtraHealth";
constexpr std::string_view kSecondPistol = "LevelSelect/WeaponsPanel/PistolTwo";
constexpr std::string_view kGrenadeButton = "LevelSelect/WeaponsPanel/GrenadeButton";
// Lies beside the weapons panel and not inside it, so one back key can close the offer and leave
// the panel open.
constexpr std::string_view kGrenadePopUp = "LevelSelect/GrenadePopUp";
constexpr std::string_view kLevelSelectBack = "LevelSelect/BackButton";

// In a level: the pause panel and the ad pop-ups.
constexpr std::string_view kPause = "Interface/GameplayCanvas/HUD/PausePopUp";
constexpr std::string_view kResume = "Interface/GameplayCanvas/HUD/PausePopUp/ResumeButton";
// The bot fights on under this one until it is ready to tap.
constexpr std::string_view kAmmoPopUp = "Interface/AdsCanvas/AdPopUps/AmmoPopUp";
constexpr std::string_view kAmmoAd = "Interface/AdsCanvas/AdPopUps/AmmoPopUp/AmmoAdButton";
constexpr std::string_view kDeathPopUp = "Interface/AdsCanvas/AdPopUps/DeathPopUp";
constexpr std::string_view kRevive = "Interface/AdsCanvas/AdPopUps/DeathPopUp/ReviveButton";
// Tapped when three tries at the revive brought none.
constexpr std::string_view kRestart = "Interface/AdsCanvas/AdPopUps/DeathPopUp/RestartButton";
constexpr std::string_view kRentalPopUp = "Interface/AdsCanvas/AdPopUps/RentalPopUp";
constexpr std::string_view kRent = "Interface/AdsCanvas/AdPopUps/RentalPopUp/RentButton";

}  // namespace game::demo_paths
