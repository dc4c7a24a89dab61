/*
 * Builds a scene in code: a small 3D house seen by an orthographic level camera, and a canvas
 * interface with a top bar and a card tray. Register hands Build to the scene manager; Build makes
 * the house, its camera, then the interface with a second camera for the 3D shapes in the cards.
 * Solid makes the mesh nodes for both, while Element, Picture and Label make the interface. Layers
 * keep the cameras apart: the level camera skips TrayLayer, and the tray camera draws nothing
 * else.
 */
#include "app/window/DemoScene.h"

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Layers.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <glm/gtc/quaternion.hpp>

#include <string>

namespace app {
namespace {

using engine::Color;
using engine::Node;
using engine::Vec2;
using engine::Vec3;

// Splits 0xRRGGBB into channels from 0 to 1; the top eight bits are ignored. Coral, 0xFF7A59,
// gives 255, 122 and 89, so about (1, 0.48, 0.35).
Color Hex(uint32_t rgb, float alpha = 1) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
}

constexpr uint32_t Navy = 0x25324A, Coral = 0xFF7A59, Teal = 0x2BB3A3, Grey = 0xA7B0BE;

// Adds a child with a lit material of its own, so recolouring one solid leaves others alone even
// where they share a mesh. The child takes its parent's layer, which must therefore be set before
// the call.
Node& Solid(Node& parent, std::string name, std::shared_ptr<engine::Mesh> mesh, Vec3 position, Color color,
            Color emission = {0, 0, 0, 1}) {
    Node& node = parent.CreateChild(std::move(name));
    node.localPosition = position;
    node.layer = parent.layer;
    auto& renderer = node.AddComponent<engine::MeshRenderer>();
    renderer.mesh = std::move(mesh);
    auto material = engine::Material::Create(engine::Shader::Lit, node.name);
    material->SetColor(color);
    material->SetColor(engine::Material::EmissionColorProperty, emission);
    renderer.SetSharedMaterial(material);
    return node;
}

/// The little house: walls, a gable roof, a door, windows and a chimney.
void BuildCottage(Node& root) {
    const Color wall = Hex(0xF3E3C3), trim = Hex(0x8B5A3C), roof = Hex(0xC8674A), glass = Hex(0x9FB7C8);
    Solid(root, "Lawn", engine::Mesh::Box({9, 0.1f, 8}), {0, -0.05f, 0}, Hex(0xA8C98A));
    Solid(root, "Foundation", engine::Mesh::Box({5, 0.2f, 4.4f}), {0, 0.1f, 0}, Hex(0xC9C2B5));
    // With each mesh centred on its position the parts stack without gaps: the foundation ends at
    // 0.2, the walls run from 1.45 - 1.25 = 0.2 to 2.7, and the roof from 3.5 - 0.8 = 2.7 to 4.3.
    // A change to one height means moving what stands on it.
    Solid(root, "Walls", engine::Mesh::Box({4.4f, 2.5f, 3.8f}), {0, 1.45f, 0}, wall);
    Solid(root, "Roof", engine::Mesh::Roof({5.0f, 1.6f, 4.6f}), {0, 3.5f, 0}, roof);
    Solid(root, "Chimney", engine::Mesh::Box({0.5f, 1.2f, 0.5f}), {1.3f, 3.9f, -0.6f}, Hex(0xB9A89A));
    // The front wall's face is at z = -1.9. The door reaches from -1.97 to -1.89, so it stands out
    // by 0.07 and sinks in by 0.01, which keeps the two faces from sharing one depth and
    // flickering.
    Solid(root, "Door", engine::Mesh::Box({0.9f, 1.5f, 0.08f}), {0, 0.95f, -1.93f}, trim);
    for (float x : {-1.4f, 1.4f})
        Solid(root, "Window", engine::Mesh::Box({0.8f, 0.8f, 0.08f}), {x, 1.6f, -1.93f}, glass);
    Solid(root, "Side window", engine::Mesh::Box({0.08f, 0.8f, 0.9f}), {-2.23f, 1.6f, 0}, glass,
          Hex(0x6B5A20));
    Solid(root, "Tree trunk", engine::Mesh::Cylinder(0.15f, 1.0f, 8), {-3.3f, 0.5f, 1.8f}, trim);
    Solid(root, "Tree", engine::Mesh::Cone(0.8f, 2.0f, 8), {-3.3f, 2.0f, 1.8f}, Hex(0x7FA86A));
}

// Both anchors are the same point, so the size delta is the full size, and position runs from that
// point of the parent to the pivot. Back, at anchor (0, 1), position (96, -110) and size 124,
// covers 34 to 158 from the left edge and 48 to 172 below the top.
engine::RectTransform& Element(Node& parent, std::string name, Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size) {
    Node& node = parent.CreateChild(std::move(name));
    engine::RectTransform& rect = engine::RectTransform::Of(node);
    rect.SetAnchors(anchor, anchor);
    rect.SetPivot(pivot);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return rect;
}

engine::Image& Picture(engine::RectTransform& rect, std::string sprite, Color color) {
    auto& image = rect.node().AddComponent<engine::Image>();
    image.sprite = std::move(sprite);
    image.color = color;
    return image;
}

// Anchors from 0 to 1 with no size delta stretch the text over its parent, so the alignment places
// it within the parent's box. It takes no raycasts, leaving them to the picture behind.
engine::Text& Label(Node& parent, std::string text, float size, Color color,
                    engine::TextAlignment alignment = engine::TextAlignment::MiddleCenter) {
    engine::RectTransform& rect = engine::RectTransform::Of(parent.CreateChild("Label"));
    rect.SetAnchors(Vec2(0), Vec2(1));
    rect.SetSizeDelta(Vec2(0));
    auto& label = rect.node().AddComponent<engine::Text>();
    label.text = std::move(text);
    label.fontSize = size;
    label.color = color;
    label.alignment = alignment;
    label.raycastTarget = false;
    return label;
}

/// A round button with an icon, as the top bar has them.
void IconButton(Node& bar, std::string name, Vec2 anchor, Vec2 position, std::string icon) {
    engine::RectTransform& button = Element(bar, std::move(name), anchor, Vec2(0.5f), position, Vec2(124));
    Picture(button, "button", Hex(0xFFFFFF, 0.92f));
    engine::RectTransform& glyph = Element(button.node(), "Icon", Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(76));
    Picture(glyph, "icon/" + icon, Hex(Navy)).raycastTarget = false;
}

/// Keeps the tray camera's picture one pixel per world unit, whatever the screen's size.
class TrayCameraFit : public engine::Component {
public:
    // The screen size is read anew on each late update, so a resize is followed. At 1080 x 1920
    // the half-height is 960 and the camera sits at (540, 960), so the view runs from (0, 0) to
    // (1080, 1920), in step with a canvas laid out in pixels.
    void OnLateUpdate() override {
        auto* camera = node().GetComponent<engine::Camera>();
        if (camera == nullptr) return;
        const auto w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
        camera->orthographicSize = h * 0.5f;
        node().localPosition = Vec3(w * 0.5f, h * 0.5f, -1000.0f);
    }
};

void BuildInterface(engine::Scene& scene) {
    Node& canvasNode = scene.CreateNode("Canvas");
    canvasNode.layer = engine::LayerTable::UI;
    canvasNode.AddComponent<engine::Canvas>();
    auto& scaler = canvasNode.AddComponent<engine::CanvasScaler>();
    scaler.mode = engine::CanvasScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = Vec2(1080, 1920);
    // 0 scales by width alone: 1080 units span the screen whatever its height, so the 1080-wide
    // tray reaches from edge to edge.
    scaler.matchWidthOrHeight = 0;

    // Top bar.
    IconButton(canvasNode, "Back", Vec2(0, 1), Vec2(96, -110), "back");
    IconButton(canvasNode, "Zoom", Vec2(1, 1), Vec2(-96, -110), "zoom");
    IconButton(canvasNode, "Hint", Vec2(1, 1), Vec2(-240, -110), "hint");
    engine::RectTransform& coins = Element(canvasNode, "Coins", Vec2(0.5f, 1), Vec2(0.5f), Vec2(0, -110), Vec2(300, 96));
    Picture(coins, "round-shadow", Hex(0xFFFFFF, 0.92f));
    Picture(Element(coins.node(), "Coin", Vec2(0, 0.5f), Vec2(0.5f), Vec2(52, 0), Vec2(72)), "icon/coin", Hex(0xFFFFFF));
    Label(Element(coins.node(), "Amount", Vec2(0.5f), Vec2(0.5f), Vec2(30, 0), Vec2(200, 96)).node(), "1,250", 44,
          Hex(Navy));

    // The tray: a sheet with the tab bar and one row of cards.
    engine::RectTransform& tray = Element(canvasNode, "Tray", Vec2(0.5f, 0), Vec2(0.5f, 0), Vec2(0), Vec2(1080, 430));
    Picture(tray, "sheet", Hex(0xFFFFFF, 0.92f));
    const struct {
        const char* label;
        bool finished, selected;
    } tabs[] = {{"1", true, false}, {"2", false, true}, {"3", false, false}};
    for (int i = 0; i < 3; ++i) {
        engine::RectTransform& tab =
            Element(tray.node(), "Tab", Vec2(0, 1), Vec2(0.5f), Vec2(90 + 124 * static_cast<float>(i), -66), Vec2(96));
        const Color fill = tabs[i].selected ? Hex(Coral) : tabs[i].finished ? Hex(Teal) : Hex(0xEEF1F5);
        Picture(tab, "round", fill);
        const Color ink = tabs[i].selected || tabs[i].finished ? Hex(0xFFFFFF) : Hex(Navy);
        Label(tab.node(), tabs[i].label, 44, ink);
        if (tabs[i].finished) {
            engine::RectTransform& mark = Element(tab.node(), "Done", Vec2(1, 1), Vec2(0.5f), Vec2(-10, -10), Vec2(44));
            Picture(mark, "round", Hex(0xFFFFFF));
            Picture(Element(mark.node(), "Check", Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(36)), "icon/check", Hex(Teal));
        }
    }
    engine::RectTransform& counter = Element(tray.node(), "Counter", Vec2(1, 1), Vec2(1, 0.5f), Vec2(-48, -66),
                                             Vec2(220, 80));
    Label(counter.node(), "3/25", 44, Hex(Navy), engine::TextAlignment::MiddleRight);

    const auto copyMesh = engine::Mesh::Box(Vec3(1.0f));
    const auto roofMesh = engine::Mesh::Roof(Vec3(1.0f));
    for (int i = 0; i < 4; ++i) {
        // Cards start at 40, 296, 552 and 808; at 236 wide they leave gaps of 20, and the last
        // ends at 1044 of the tray's 1080.
        engine::RectTransform& card = Element(tray.node(), "Card", Vec2(0, 0), Vec2(0, 0),
                                              Vec2(40 + 256 * static_cast<float>(i), 36), Vec2(236, 250));
        Picture(card, "card", Hex(0xFFFFFF));
        if (i == 3) {
            engine::RectTransform& veil = Element(card.node(), "Lock", Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(236, 250));
            Picture(veil, "card", Hex(Grey, 0.55f));
            Picture(Element(veil.node(), "Padlock", Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(110)), "icon/lock",
                    Hex(0xFFFFFF));
            // A locked card gets no 3D copy: the tray camera draws over the interface, so a copy
            // would cover the veil and padlock.
            continue;
        }
        // The part's 3D copy stands in the card, drawn by the tray camera over the interface.
        Node& copy = card.node().CreateChild("Copy");
        copy.layer = DemoScene::TrayLayer;
        // The card's pivot is its lower left corner, so (118, 125) is the middle of its 236 x 250.
        // The negative z brings the copy towards the tray camera, which stands at -1000.
        copy.localPosition = Vec3(118, 125, -500);
        copy.localRotation = glm::quat(glm::radians(Vec3(-20, 35, 0)));
        const bool isRoof = i == 1;
        copy.localScale = isRoof ? Vec3(150, 60, 110) : Vec3(i == 0 ? 130 : 60, i == 0 ? 90 : 140, 40);
        Solid(copy, "Shape", isRoof ? roofMesh : copyMesh, Vec3(0), isRoof ? Hex(0xC8674A) : Hex(0xF3E3C3))
            .layer = DemoScene::TrayLayer;
    }

    Node& trayCameraNode = scene.CreateNode("Tray Camera");
    auto& trayCamera = trayCameraNode.AddComponent<engine::Camera>();
    trayCamera.orthographic = true;
    trayCamera.depth = 10;
    // Clearing only depth keeps the picture drawn so far under the copies, while nothing in it can
    // hide them.
    trayCamera.clearFlags = engine::CameraClear::DepthOnly;
    trayCamera.cullingMask = engine::LayerBit(DemoScene::TrayLayer);
    trayCamera.nearClipPlane = 1;
    trayCamera.farClipPlane = 2000;
    trayCameraNode.AddComponent<TrayCameraFit>();
}

void Build(engine::Scene& scene) {
    engine::Layers::SetLayerName(DemoScene::TrayLayer, "UI Object");
    Node& building = scene.CreateNode("Building");
    BuildCottage(building);

    // The level camera: orthographic, looking down at the house from the front left.
    Node& rig = scene.CreateNode("Camera Rig");
    rig.localPosition = Vec3(0, 1.4f, 0);
    // The rig turns the eye about a point 1.4 above the ground. Pitched by 28 degrees, then yawed
    // by 35, the eye ends up near (-15.6, 14.1, -22.3), facing the door and the side window.
    rig.localRotation = glm::quat(glm::radians(Vec3(28, 35, 0)));
    Node& eye = rig.CreateChild("Main Camera");
    eye.tag = std::string(engine::Camera::MainCameraTag);
    // Lowering the eye by 1.6 in the rig's frame lifts the house in the picture by 1.6 of the
    // view's 14 units, away from the tray.
    eye.localPosition = Vec3(0, -1.6f, -30);
    auto& camera = eye.AddComponent<engine::Camera>();
    camera.orthographic = true;
    camera.orthographicSize = 7.0f;
    camera.clearFlags = engine::CameraClear::Skybox;
    camera.cullingMask = engine::AllLayers & ~engine::LayerBit(DemoScene::TrayLayer) & ~engine::LayerBit(engine::LayerTable::UI);
    camera.farClipPlane = 100;

    BuildInterface(scene);
}

}  // namespace

void DemoScene::Register() { engine::SceneManager::Register(std::string(Name), Build); }

}  // namespace app
