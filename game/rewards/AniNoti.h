#pragma once
// AniNoti: the one-line toast that rises and fades, and the loading overlay shown before a video or
// an interstitial. Every scene whose features show notices holds one; the last one created is the
// static instance the features reach.

#include "engine/core/Handle.h"
#include "engine/loop/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <functional>
#include <string>
#include <string_view>

namespace game {

class AniNoti : public engine::Component {
public:
    static constexpr std::string_view CheckInternetKey = "check_internet";
    static constexpr std::string_view CheckInternetText = "Please check your internet connection.";
    static constexpr float GrowSeconds = 0.5f;
    static constexpr float RiseSeconds = 2.5f;
    static constexpr float RiseHeight = 100.0f;  // canvas units above the toast's resting place
    static constexpr float FadeInSeconds = 0.5f;
    static constexpr float FadeOutSeconds = 2.0f;

    /// The notice created last; nullptr when its scene has gone.
    static AniNoti* Instance() { return instance.Get(); }
    static void ResetInstance() { instance.Reset(); }

    void OnCreate() override;
    /// Hides the toast.
    void OnEnable() override;

    /// Shows the toast with the message; an empty message, or the connection message itself,
    /// shows the connection message in the player's language. A new toast replaces a running one.
    void Push(const std::string& message);
    /// Shows the loading overlay and, after `delay` seconds, runs onComplete then onLoaded.
    /// Callers set onLoaded on the returned notice right away.
    AniNoti& ShowLoadingPanel(float delay, std::function<void()> onComplete);
    /// Hides the overlay and cancels its pending callbacks.
    void HideLoadingPanel();
    bool IsToastShown() const;
    bool IsLoadingShown() const;

    // Scene configuration
    std::string defaultText{CheckInternetText};
    engine::Handle<engine::Node> target;  // the toast
    engine::Handle<engine::Image> image;  // its background
    engine::Handle<engine::Text> text;
    engine::Handle<engine::Node> loadingPanel;
    std::function<void()> onLoaded;  // kept: every caller sets it again after ShowLoadingPanel

private:
    engine::Routine WaitToShow(float delay, std::function<void()> onComplete);
    void Fade(engine::Graphic& graphic, bool hideAfter);

    static inline engine::Handle<AniNoti> instance;
};

}  // namespace game
