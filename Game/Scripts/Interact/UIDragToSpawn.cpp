/*
 * Lets the player drag a UI icon and turns the drop into a copy of the template at the matching
 * world point. Awake finds the handles; after that OnBeginDrag, OnDrag and OnEndDrag share
 * startPosition, which the first saves and the last puts back. A missing canvas, canvas group or
 * RectTransform is logged in Awake and the drag still goes on without it. The drop ends the icon's
 * use whether or not something was created.
 */
#include "Game/Scripts/Interact/UIDragToSpawn.h"

#include <cstdio>
#include <string>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Reflection.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Render/Renderers.h"
#include "Game/Scripts/Collectipble/Coin.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(UIDragToSpawn);

namespace {

std::string Fixed2(float v) {
    // The longest finite float takes 43 characters here (sign, 39 digits, point, 2 decimals) plus
    // the terminator, so 48 are enough.
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(v));
    return buffer;
}

}  // namespace

std::string UIDragToSpawn::FormatVector(engine::Vec2 v) {
    return "(" + Fixed2(v.x) + ", " + Fixed2(v.y) + ")";
}

std::string UIDragToSpawn::FormatVector(engine::Vec3 v) {
    return "(" + Fixed2(v.x) + ", " + Fixed2(v.y) + ", " + Fixed2(v.z) + ")";
}

void UIDragToSpawn::Fields(engine::FieldVisitor& f) {
    f("deleteObject", deleteObject);
    f("number", number);
    f("worldObjectTemplate", worldObjectTemplate);
}

void UIDragToSpawn::Awake() {
    rectTransform.Reset(gameObject()->GetComponent<engine::RectTransform>());
    canvasGroup.Reset(gameObject()->GetComponent<engine::CanvasGroup>());
    canvas.Reset(gameObject()->GetComponentInParent<engine::Canvas>());
    if (!canvas) log().Error("Canvas bulunamadı! Lütfen UI nesnesi bir Canvas altında olsun.");
    if (!canvasGroup) log().Error("CanvasGroup bulunamadı! Lütfen bu nesneye bir CanvasGroup ekleyin.");
    if (!rectTransform)
        log().Error("UIDragToSpawn on \"" + gameObject()->Path() +
                    "\": its object has no RectTransform; the icon does not follow the finger");
}

float UIDragToSpawn::ScaleFactor() const {
    // Without a canvas (reported at creation) screen pixels are taken as canvas units.
    const float k = canvas ? canvas->scaleFactor() : 1.0f;
    // OnDrag divides by this, so a scale of zero or less is replaced by 1.
    return k > 0 ? k : 1.0f;
}

void UIDragToSpawn::OnBeginDrag(const engine::PointerEvent&) {
    log().Info("Drag başladı");
    if (rectTransform) startPosition = rectTransform->anchoredPosition;
    if (canvasGroup) canvasGroup->blocksRaycasts = false;
}

void UIDragToSpawn::OnDrag(const engine::PointerEvent& e) {
    // Pointer movement is in screen pixels: 30 pixels at a scale of 2 move the icon by 15 canvas
    // units.
    const engine::Vec2 delta = e.delta / ScaleFactor();
    engine::Vec2 position = startPosition;
    if (rectTransform) {
        rectTransform->anchoredPosition += delta;
        position = rectTransform->anchoredPosition;
    }
    log().Info("Sürükleniyor: Delta=" + FormatVector(delta) + ", YeniPozisyon=" + FormatVector(position));
}

void UIDragToSpawn::OnEndDrag(const engine::PointerEvent& e) {
    log().Info("Drag bırakıldı");
    // Undoes the switch made in OnBeginDrag; without it an icon that is kept would go on letting
    // raycasts through.
    if (canvasGroup) canvasGroup->blocksRaycasts = true;
    if (worldObjectTemplate) {
        if (engine::Camera* cam = engine::Camera::main(runtime())) {
            const engine::Vec3 at(cam->ScreenToWorldPoint(e.position), 0);
            engine::GameObject* made = runtime().Instantiate(*worldObjectTemplate, at, 0);
            // A template without a Coin is still spawned; only the slot number is skipped.
            if (Coin* coin = made ? made->GetComponent<Coin>() : nullptr) {
                coin->numberActive = true;
                coin->number = number;
            }
            log().Info("Şablon sahnede oluşturuldu: " + FormatVector(at));
        } else {
            log().Error("UIDragToSpawn on \"" + gameObject()->Path() +
                        "\": no main camera (tagged \"MainCamera\"); nothing is created");
        }
    } else {
        log().Error("worldObjectTemplate atanmamış! Lütfen worldObjectTemplate alanını doldurun.");
    }
    // Any drop uses the icon up, even one that created nothing.
    if (rectTransform) rectTransform->anchoredPosition = startPosition;
    if (deleteObject)
        runtime().Destroy(gameObject());
    else
        SetEnabled(false);
}

}  // namespace fakeout
