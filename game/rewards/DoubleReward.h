#pragma once
// DoubleReward: the watch-a-video-to-receive dialog. Its watch button runs the rewarded-video flow
// under a placement and, for a video watched to its end, runs the success callback; its refuse
// button runs the failure callback. The lucky box is one.

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

#include <functional>
#include <string>

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class DoubleReward : public engine::Component {
public:
    /// Shows this node and opens the dialog.
    virtual void Open();
    /// Shows the message and the sprite where the dialog has a text and an image, and replaces
    /// both callbacks.
    virtual void Init(const std::string& sprite, const std::string& message, std::function<void()> success,
                      std::function<void()> fail);
    /// The watch button. No video ready: the connection notice. Otherwise the loading overlay for
    /// 1 s, then the video; a watched one closes the dialog (when turnOffWhenGive) and pays.
    void Reward(const std::string& placement);
    /// The refuse button.
    void Cancel();

    bool IsDialogOpen() const;

    static constexpr float LoadingSeconds = 1.0f;

    // Scene configuration
    engine::Handle<engine::Node> dialog;
    engine::Handle<engine::Image> image;
    engine::Handle<engine::Text> text;
    bool turnOffWhenGive = true;
    std::function<void()> OnSuccess;
    std::function<void()> OnFailure;
};

}  // namespace game
