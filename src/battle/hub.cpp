/*
 * Turns HP, KI and look values into stored fill amounts and texts, then copies them to whichever
 * widgets are bound. The setters do this when a value arrives; the per-frame update moves only the
 * damage bar and the glow. A loss of HP arms a hold, which the update counts down before it drains
 * the trail to the HP fill. The KI fill likewise sets how strongly the glow burns.
 */
#include "battle/hub.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "battle/hud_art.h"
#include "engine/core/runtime.h"
#include "engine/render/render_fields.h"
#include "engine/render/sprite.h"
#include "engine/resources/component_registry.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"

namespace auraduel {

namespace {

float Clamp01(float v) {
    if (!(v > 0.0f)) return 0.0f;  // NaN too
    return std::min(v, 1.0f);
}

}  // namespace

void Hub::Awake() {
    // The widgets' starting look follows the values, not whatever the template had.
    if (IMG_HP) IMG_HP->SetFillAmount(hpFill_);
    if (IMG_HP_TRAIL) IMG_HP_TRAIL->SetFillAmount(trailFill_);
    if (IMG_KI) IMG_KI->SetFillAmount(kiFill_);
    ApplyKiLook();
}

void Hub::SetHp(int currentHp, int maxHp) {
    hp_ = currentHp;
    maxHp_ = maxHp;

    char buf[32];
    std::snprintf(buf, sizeof buf, "%d/%d", currentHp, maxHp);
    hpText_.assign(buf);
    if (TXT_HP) TXT_HP->SetText(hpText_);

    const float fill =
        maxHp > 0 ? Clamp01(static_cast<float>(currentHp) / static_cast<float>(maxHp)) : 0.0f;
    if (!hpShown_) {
        hpShown_ = true;
        // The first value is where the battle starts (a boss may start hurt): nothing to drain.
        trailFill_ = fill;
    } else if (fill < hpFill_) {
        // A fresh blow restarts the hold, so a combo shows its whole damage before it drains.
        trailHold_ = trailDelay;
        // Must run while hpFill_ still holds the old value. From 100/100, a hit to 70 leaves the
        // trail at 1.0, and a second to 50 during the hold keeps it there.
        trailFill_ = std::max(trailFill_, hpFill_);
    } else if (fill >= trailFill_) {
        // A gain that stays below the trail, say 0.5 to 0.6 under a trail at 0.9, takes no branch:
        // the trail goes on draining, now to 0.6.
        trailFill_ = fill;
    }
    hpFill_ = fill;
    if (IMG_HP) IMG_HP->SetFillAmount(hpFill_);
    if (IMG_HP_TRAIL) IMG_HP_TRAIL->SetFillAmount(trailFill_);
}

void Hub::SetKi(float ki) {
    ki_ = ki;

    char buf[32];
    // Truncated towards zero; values beyond int are clamped rather than left undefined.
    const double whole = std::trunc(std::clamp(static_cast<double>(ki), -2.0e9, 2.0e9));
    // NaN passes through the clamp, and casting it to int is undefined, hence the test. With maxKi
    // 200, a KI of 150.9 reads "150%" while the bar stands near 0.75.
    std::snprintf(buf, sizeof buf, "%d%%", std::isnan(ki) ? 0 : static_cast<int>(whole));
    kiText_.assign(buf);
    if (TXT_KI) TXT_KI->SetText(kiText_);

    kiFill_ = maxKi > 0.0f ? Clamp01(ki / maxKi) : 0.0f;
    if (IMG_KI) IMG_KI->SetFillAmount(kiFill_);
}

void Hub::SetAvatar(const std::string& image) {
    avatar_ = image;

    const engine::SpriteLibrary& lib = engine::SpriteLibrary::Instance();
    std::string_view pack = avatarPack;
    std::string_view name = image;
    if (!lib.FindSprite(pack, name)) {
        name = kPlaceholderAvatar;
        if (!lib.FindSprite(pack, name)) {
            EnsureHudAtlas();
            pack = kHudAtlas;
            name = hud_sprite::kAvatarPlaceholder;
        }
    }
    avatarSprite_.assign(pack);
    avatarSprite_ += '/';
    avatarSprite_ += name;
    if (IMG_AVATAR) IMG_AVATAR->SetSprite(std::string_view(avatarSprite_));
}

void Hub::SetFighterLook(std::string_view fighterName, engine::Color color, float kiMaximum) {
    fighterName_.assign(fighterName);
    if (TXT_NAME) TXT_NAME->SetText(fighterName_);
    kiColor = color;
    kiColor.a = 1.0f;
    // A maximum of zero or less keeps the old one. The fill is worked out again from the stored
    // KI: 50 goes from 0.5 to 0.25 when the maximum rises from 100 to 200.
    if (kiMaximum > 0.0f && kiMaximum != maxKi) {
        maxKi = kiMaximum;
        kiFill_ = Clamp01(ki_ / maxKi);
        if (IMG_KI) IMG_KI->SetFillAmount(kiFill_);
    }
    ApplyKiLook();
}

void Hub::ApplyKiLook() {
    if (IMG_KI) IMG_KI->SetColor(kiColor);
    if (IMG_KI_GLOW) {
        engine::Color c = kiColor;
        // Update owns the glow's alpha, so a new tint keeps the current one.
        c.a = IMG_KI_GLOW->color().a;
        IMG_KI_GLOW->SetColor(c);
    }
}

void Hub::Update() {
    const float dt = runtime().clock().deltaTime;
    if (trailFill_ > hpFill_) {
        if (trailHold_ > 0.0f) {
            trailHold_ -= dt;
        } else {
            // At the default speed a drain from 1.0 to 0.6 takes half a second; the max stops it
            // exactly at the HP fill.
            trailFill_ = std::max(hpFill_, trailFill_ - trailSpeed * dt);
        }
        if (IMG_HP_TRAIL) IMG_HP_TRAIL->SetFillAmount(trailFill_);
    }
    if (IMG_KI_GLOW) {
        // The glow breathes; at full KI it burns steady and bright.
        glowClock_ = std::fmod(glowClock_ + dt, 1.2f);
        const float pulse = 0.5f + 0.5f * std::sin(glowClock_ / 1.2f * 6.2831853f);
        // The square root lifts low KI: at a fill of 0.25 the alpha swings between 0.1 and 0.275,
        // and at zero the glow is gone.
        const float a = kiFill_ >= 1.0f ? 0.9f : (0.2f + 0.35f * pulse) * std::sqrt(kiFill_);
        IMG_KI_GLOW->SetAlpha(a);
    }
}

void Hub::Deserialize(engine::ComponentReader& r) {
    r.ReadRef("IMG_AVATAR", IMG_AVATAR);
    r.ReadRef("IMG_HP", IMG_HP);
    r.ReadRef("IMG_HP_TRAIL", IMG_HP_TRAIL);
    r.ReadRef("IMG_KI", IMG_KI);
    r.ReadRef("IMG_KI_GLOW", IMG_KI_GLOW);
    r.ReadRef("TXT_HP", TXT_HP);
    r.ReadRef("TXT_KI", TXT_KI);
    r.ReadRef("TXT_NAME", TXT_NAME);
    r.Read("avatarPack", avatarPack);
    r.Read("kiColor", kiColor);
    r.Read("maxKi", maxKi);
    r.Read("trailDelay", trailDelay);
    r.Read("trailSpeed", trailSpeed);
}

}  // namespace auraduel
