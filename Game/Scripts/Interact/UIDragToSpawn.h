#pragma once
// An icon of the UI that the player drags into the level: where it is dropped a copy of
// worldObjectTemplate appears in the world (a coin gets the icon's slot number). One drop per
// icon: afterwards the icon is removed, or stays and no longer answers drags.

#include <string>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Math.h"
#include "Engine/UI/UI.h"

namespace fakeout {

class UIDragToSpawn : public engine::Component, public engine::DragHandler {
    ENGINE_COMPONENT(UIDragToSpawn)
public:
    // After the drop: true removes the icon; false leaves it in place, inert.
    bool deleteObject = true;
    // Coin slot number given to a spawned coin.
    int number = 0;
    // What a drop creates in the world, at the top level of the scene.
    engine::Handle<engine::GameObject> worldObjectTemplate;

    void Fields(engine::FieldVisitor& f) override;
    void Awake() override;

    void OnBeginDrag(const engine::PointerEvent& e) override;
    void OnDrag(const engine::PointerEvent& e) override;
    void OnEndDrag(const engine::PointerEvent& e) override;

    // "(x.xx, y.yy)" and "(x.xx, y.yy, z.zz)", as the drag lines write positions.
    static std::string FormatVector(engine::Vec2 v);
    static std::string FormatVector(engine::Vec3 v);

private:
    float ScaleFactor() const;

    engine::Handle<engine::Canvas> canvas;
    engine::Handle<engine::RectTransform> rectTransform;
    // Switched off during a drag so that the pointer sees what lies under the icon.
    engine::Handle<engine::CanvasGroup> canvasGroup;
    // Where the icon sat before the drag, in canvas units.
    engine::Vec2 startPosition{};
};

}  // namespace fakeout
