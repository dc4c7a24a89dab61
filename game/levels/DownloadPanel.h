#pragma once
// DownloadPanel: the panel shown while a world is being brought onto the device: a bar that fills
// with the bytes received, a line of text and the cancel button. The level manager makes it on
// first use, above every scene, and keeps it across scene loads.

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

#include <string_view>

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

struct DownloadPanelNames {
    static constexpr std::string_view Panel = "DownloadPanel";
    static constexpr std::string_view Bar = "Bar";
    static constexpr std::string_view Fill = "Fill";
    static constexpr std::string_view Size = "Size";
    static constexpr std::string_view Cancel = "CancelDownload";
    static constexpr std::string_view Title = "Downloading";
    static constexpr std::string_view SizeText = "A new building is on its way";
    static constexpr std::string_view CancelText = "Cancel";
};

class DownloadPanel : public engine::Component {
public:
    /// Above the menu and the level, below the advertisements and the store's sheet.
    static constexpr int SortingOrder = 1300;

    /// Builds a hidden panel on a root node of its own.
    static DownloadPanel& Create();

    void Show();
    void Hide();
    bool IsShown() const;

    // Scene configuration
    engine::Handle<engine::Image> filter;   // filled as the download progresses (0 to 1)
    engine::Handle<engine::Text> size;      // left as built
    engine::Handle<engine::Button> button;  // the cancel button
};

}  // namespace game
