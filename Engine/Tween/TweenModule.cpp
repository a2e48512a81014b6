#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "Engine/Core/BlockPool.h"
#include "Engine/Tween/Tween.h"

namespace engine {

// --- eases ---------------------------------------------------------------------------------

namespace {
constexpr float kBackOvershoot = 1.70158f;
constexpr float kHalfPi = kPi / 2;
}  // namespace

float Evaluate(Ease ease, float t) {
    t = mathf::Clamp01(t);
    const float c1 = kBackOvershoot;
    const float c2 = c1 * 1.525f;
    const float c3 = c1 + 1;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - std::cos(t * kHalfPi);
        case Ease::OutSine:
            return std::sin(t * kHalfPi);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1 - std::pow(1 - t, 3.0f);
        case Ease::InOutCubic:
            return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
        case Ease::InBack:
            // Dips below 0 before it rises: at 0.5 it gives 2.70158 * 0.125 - 1.70158 * 0.25,
            // about -0.09.
            return c3 * t * t * t - c1 * t * t;
        case Ease::OutBack:
            return 1 + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
        case Ease::InOutBack:
            return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((c2 + 1) * 2 * t - c2)) / 2
                            : (std::pow(2 * t - 2, 2.0f) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
        case Ease::InExpo:
            // The power alone gives about 0.001 at t = 0, so the end is pinned; OutExpo and
            // InOutExpo do the same for theirs.
            return t <= 0 ? 0 : std::pow(2.0f, 10 * t - 10);
        case Ease::OutExpo:
            return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
        case Ease::InOutExpo:
            if (t <= 0) return 0;
            if (t >= 1) return 1;
            return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
    }
    return t;
}

// --- state ---------------------------------------------------------------------------------

enum class TweenKind { Move, LocalMove, RotateBy, RotateTo, Scale, Value };

// Axis bits of a move.
constexpr unsigned kAxisX = 1, kAxisY = 2, kAxisZ = 4, kAxesAll = 7;

struct TweenState {
    // What a step reads comes first, so that a running tween's step touches as few lines as it
    // can; what only its start, its end or its making read follows.
    Handle<GameObject> target;
    // What the handle gave when the tween was made: the module reads it in the handle's stead
    // while the runtime has let nothing go (see TweenModule::targetsAt_).
    GameObject* object = nullptr;
    TweenKind kind = TweenKind::Move;
    unsigned axes = kAxesAll;
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    int loops = 1;  // -1: endless
    int loop = 0;
    float length = 0;  // seconds per loop, fixed at start
    float delay = 0;
    bool started = false;
    bool paused = false;
    bool killed = false;
    bool completed = false;
    bool unscaled = false;
    double delayElapsed = 0;
    double elapsed = 0;  // within the current loop
    Vec3 from{}, to{};   // of the current loop

    Vec3 end{};  // as given: a position, a scale, an angle or value in x
    float valueFrom = 0;
    float duration = 0;  // or speed, when speedBased
    bool speedBased = false;
    bool relative = false;
    TweenSetter setter;
    TweenCallback onComplete;

    // Live with its target read already (the handle's Get): callers that go on to use it.
    bool LiveWith(const GameObject* t) const { return !killed && !completed && t; }
    bool Live() const { return LiveWith(target.Get()); }
};

namespace {

// Distance that Begin divides by the speed. Moves measure a straight line over their own axes, so
// offsets of 3 and 4 make 5 units; turning from 0 to -180 counts 180.
float Magnitude(const TweenState& s) {
    Vec3 d = s.to - s.from;
    switch (s.kind) {
        case TweenKind::Move:
        case TweenKind::LocalMove: {
            Vec3 m{(s.axes & kAxisX) ? d.x : 0, (s.axes & kAxisY) ? d.y : 0, (s.axes & kAxisZ) ? d.z : 0};
            return m.Length();
        }
        case TweenKind::Scale:
            return d.Length();
        case TweenKind::RotateBy:
        case TweenKind::RotateTo:
        case TweenKind::Value:
            return std::fabs(d.x);
    }
    return 0;
}

// Takes the flagged axes from value and the rest from current: MoveX to 4 from (1, 2, 3) gives (4,
// 2, 3).
Vec3 Masked(Vec3 current, Vec3 value, unsigned axes) {
    return {(axes & kAxisX) ? value.x : current.x, (axes & kAxisY) ? value.y : current.y,
            (axes & kAxisZ) ? value.z : current.z};
}

// Reads the property as the tween starts.
void Begin(TweenState& s) {
    // Used unchecked because both callers test Live() first.
    GameObject* o = s.target.Get();
    Transform& t = o->transform();
    switch (s.kind) {
        case TweenKind::Move:
            s.from = t.position();
            s.to = Masked(s.from, s.relative ? s.from + s.end : s.end, s.axes);
            break;
        case TweenKind::LocalMove:
            s.from = t.localPosition();
            s.to = Masked(s.from, s.relative ? s.from + s.end : s.end, s.axes);
            break;
        case TweenKind::RotateBy:
            // Angles travel in x. The given angle is added whatever the relative flag says: 90
            // from 30 ends at 120.
            s.from = {t.localEulerAngles().z, 0, 0};
            s.to = {s.from.x + s.end.x, 0, 0};
            break;
        case TweenKind::RotateTo:
            s.from = {t.rotationZ(), 0, 0};
            s.to = {s.relative ? s.from.x + s.end.x : s.end.x, 0, 0};
            break;
        case TweenKind::Scale:
            s.from = t.localScale();
            s.to = s.relative ? s.from + s.end : s.end;
            break;
        case TweenKind::Value:
            s.from = {s.valueFrom, 0, 0};
            s.to = {s.relative ? s.valueFrom + s.end.x : s.end.x, 0, 0};
            break;
    }
    if (s.speedBased) {
        // Needs from and to, so it comes after the switch. 10 units at speed 4 take 2.5 s per
        // loop; a speed of 0 or less gives length 0, which Advance treats as an immediate end.
        float dist = Magnitude(s);
        s.length = s.duration > 0 ? dist / s.duration : 0;
    } else {
        s.length = std::max(0.0f, s.duration);
    }
    s.started = true;
    s.elapsed = 0;
    s.loop = 0;
}

// The target is the tween's own, alive.
void Write(TweenState& s, GameObject& target, float eased) {
    Vec3 v = s.from + (s.to - s.from) * eased;  // unclamped: back eases overshoot
    Transform& t = target.transform();
    switch (s.kind) {
        case TweenKind::Move:
            t.SetPosition(Masked(t.position(), v, s.axes));
            break;
        case TweenKind::LocalMove:
            t.SetLocalPosition(Masked(t.localPosition(), v, s.axes));
            break;
        case TweenKind::RotateBy: {
            Vec3 e = t.localEulerAngles();
            t.SetLocalEulerAngles({e.x, e.y, v.x});
            break;
        }
        case TweenKind::RotateTo:
            t.SetRotationZ(v.x);
            break;
        case TweenKind::Scale:
            t.SetLocalScale(v);
            break;
        case TweenKind::Value:
            if (s.setter) s.setter(v.x);
            break;
    }
}

// The last result of each ease. The tweens of a burst start together with the same ease and
// length, so one pass asks the same ease at the same fraction many times over. Evaluate is a
// pure function of its two arguments: a kept result is the very float it would give again.
class EaseMemo {
public:
    EaseMemo() {
        for (size_t i = 0; i < kEases; ++i) kept_[i] = {0, engine::Evaluate(static_cast<Ease>(i), 0.0f)};
    }
    float Evaluate(Ease ease, float t) {
        const auto i = static_cast<size_t>(ease);
        if (i >= kEases) return engine::Evaluate(ease, t);
        Kept& k = kept_[i];
        const uint32_t bits = std::bit_cast<uint32_t>(t);
        if (bits != k.bits) k = {bits, engine::Evaluate(ease, t)};
        return k.value;
    }

private:
    static constexpr size_t kEases = static_cast<size_t>(Ease::InOutExpo) + 1;
    struct Kept {
        uint32_t bits;  // of the fraction asked
        float value;
    };
    std::array<Kept, kEases> kept_;
};

// Where the ease of the current loop is read at fraction f: yoyo loops of odd index play backwards.
float EaseFraction(const TweenState& s, float f) {
    bool backwards = s.loopType == LoopType::Yoyo && (s.loop % 2) == 1;
    return backwards ? 1 - f : f;
}
// Eased progress of the current loop at fraction f.
float Progress(const TweenState& s, float f) {
    return Evaluate(s.ease, EaseFraction(s, f));
}

// Skips count loops ahead. Incremental shifts both ends: 0 to 2 with count 2 becomes 4 to 6. The
// other types keep their ends and change the index, whose parity gives yoyo its direction.
void NextLoops(TweenState& s, int count) {
    if (s.loopType == LoopType::Incremental) {
        Vec3 step = (s.to - s.from) * static_cast<float>(count);
        s.from += step;
        s.to += step;
    }
    s.loop += count;
}

void Finish(TweenState& s) {
    // Set before the callback runs, so inside it IsActive is already false and killing this tween
    // does nothing.
    s.completed = true;
    if (s.loops < 0 || !s.onComplete) return;
    // Moved to a local, so calling OnComplete on this handle from the callback cannot replace the
    // function while it runs.
    auto callback = std::move(s.onComplete);
    s.onComplete = nullptr;
    callback();
}

// Clocks add up float frame times; a tiny tolerance keeps a 2 s tween from slipping a frame.
constexpr double kTolerance = 1e-6;

}  // namespace

// --- the module ----------------------------------------------------------------------------

class TweenModule : public Module {
public:
    explicit TweenModule(Runtime& runtime) : runtime_(runtime) {}

    // Tween states are recycled: a platform that starts a leg every few seconds allocates
    // nothing once warm. A state held after the module is gone keeps the pool alive.
    const std::shared_ptr<BlockPool>& pool() const { return pool_; }

    Tween Add(std::shared_ptr<TweenState> s) {
        Tween handle{std::weak_ptr<TweenState>(s)};
        tweens_.push_back(std::move(s));
        return handle;
    }

    void UpdateTweens(float dt) override {
        const float real = runtime_.time().unscaledDeltaTime;
        // Tweens made during this pass (from callbacks) wait for the next frame. A callback
        // may grow the list, which moves the pointers but not the states; nothing leaves it
        // before the erase below, so the state outlives its step without a counted copy.
        const size_t count = tweens_.size();
        for (size_t i = 0; i < count; ++i) {
            TweenState& s = *tweens_[i];
            // The target asked once: it cannot go before the frame ends, as destruction waits for it.
            Advance(s, TargetOf(s), s.unscaled ? real : dt, eases_);
        }
        std::erase_if(tweens_,
                      [&](const std::shared_ptr<TweenState>& s) { return !s->LiveWith(TargetOf(*s)); });
        // Every tween left has its target: made alive, or just found alive through its handle.
        targetsAt_ = runtime_.Releases();
    }

    // Marks without erasing, which could shift entries under a running pass.
    void OnObjectDestroyed(GameObject& object) override {
        for (auto& s : tweens_)
            if (s->target.Get() == &object) s->killed = true;
    }

    int Kill(GameObject& target, bool complete) {
        // Collected first: completing one may start or kill others.
        std::vector<std::shared_ptr<TweenState>> hits;
        for (auto& s : tweens_)
            if (OnLive(*s, target)) hits.push_back(s);
        for (auto& s : hits) KillOne(*s, complete);
        return static_cast<int>(hits.size());
    }

    int Count(GameObject& target) const {
        int n = 0;
        for (auto& s : tweens_)
            if (OnLive(*s, target)) ++n;
        return n;
    }

    // Live() and on this target, the target asked once: effects kill the tweens of each of
    // their sprites before starting new ones, so this runs over every tween many times.
    static bool OnLive(const TweenState& s, const GameObject& target) {
        return s.target.Get() == &target && s.LiveWith(&target);
    }

    static void KillOne(TweenState& s, bool complete) {
        if (!s.Live()) return;
        if (complete) {
            if (!s.started) Begin(s);
            if (s.loops > 0) NextLoops(s, s.loops - 1 - s.loop);
            Write(s, *s.target.Get(), Progress(s, 1));
            if (s.loops >= 0) {
                Finish(s);
                return;
            }
        }
        s.killed = true;
    }

private:
    // What the tween's handle gives, read from the tween itself while the runtime let nothing go.
    GameObject* TargetOf(const TweenState& s) const {
        return runtime_.Releases() == targetsAt_ ? s.object : s.target.Get();
    }

    static void Advance(TweenState& s, GameObject* target, float dt, EaseMemo& eases) {
        if (!s.LiveWith(target)) {
            s.killed = true;
            return;
        }
        if (s.paused) return;
        double step = dt;
        if (!s.started) {
            s.delayElapsed += step;
            if (s.delayElapsed + kTolerance < s.delay) return;
            step = std::max(0.0, s.delayElapsed - s.delay);
            Begin(s);
        }
        if (s.length <= 0) {
            // Nothing to spread over time: the end at once (an endless one just holds it).
            if (s.loops > 0) NextLoops(s, s.loops - 1 - s.loop);
            Write(s, *target, Progress(s, 1));
            if (s.loops >= 0 && s.Live()) Finish(s);
            return;
        }
        s.elapsed += step;
        if (s.elapsed + kTolerance >= s.length) {
            int whole = static_cast<int>(std::min((s.elapsed + kTolerance) / s.length, 1e6));
            if (s.loops >= 0 && s.loop + whole >= s.loops) {
                NextLoops(s, s.loops - 1 - s.loop);
                Write(s, *target, Progress(s, 1));
                if (s.Live()) Finish(s);
                return;
            }
            s.elapsed = std::max(0.0, s.elapsed - whole * static_cast<double>(s.length));
            NextLoops(s, whole);
        }
        Write(s, *target, eases.Evaluate(s.ease, EaseFraction(s, static_cast<float>(s.elapsed / s.length))));
    }

    std::shared_ptr<BlockPool> pool_ = std::make_shared<BlockPool>();
    Runtime& runtime_;
    std::vector<std::shared_ptr<TweenState>> tweens_;
    EaseMemo eases_;
    // Runtime::Releases when the last pass ended. The target of every tween listed then was
    // alive, and one made since was alive when made: while the count stays there, each tween's
    // object is what its handle would give.
    uint64_t targetsAt_ = ~uint64_t{0};
};

void InstallTweens(Runtime& runtime) {
    runtime.AddModule<TweenModule>(runtime);
}

// --- making tweens -------------------------------------------------------------------------

namespace {

Tween Make(GameObject& target, TweenKind kind, unsigned axes, Vec3 end, float duration) {
    auto* module = target.runtime().GetModule<TweenModule>();
    if (!module) {
        target.runtime().log().Error("Tween on \"" + target.Path() + "\": the tween module is not installed");
        return {};
    }
    if (target.IsDestroyed()) return {};
    auto s = std::allocate_shared<TweenState>(PoolAllocator<TweenState>(module->pool()));
    s->target.Reset(&target);
    s->object = s->target.Get();
    s->kind = kind;
    s->axes = axes;
    s->end = end;
    s->duration = duration;
    return module->Add(std::move(s));
}

}  // namespace

Tween Tween::Move(GameObject& target, Vec3 to, float duration) {
    return Make(target, TweenKind::Move, kAxesAll, to, duration);
}
Tween Tween::MoveX(GameObject& target, float x, float duration) {
    return Make(target, TweenKind::Move, kAxisX, {x, 0, 0}, duration);
}
Tween Tween::MoveY(GameObject& target, float y, float duration) {
    return Make(target, TweenKind::Move, kAxisY, {0, y, 0}, duration);
}
Tween Tween::LocalMove(GameObject& target, Vec3 to, float duration) {
    return Make(target, TweenKind::LocalMove, kAxesAll, to, duration);
}
Tween Tween::LocalMoveX(GameObject& target, float x, float duration) {
    return Make(target, TweenKind::LocalMove, kAxisX, {x, 0, 0}, duration);
}
Tween Tween::LocalMoveY(GameObject& target, float y, float duration) {
    return Make(target, TweenKind::LocalMove, kAxisY, {0, y, 0}, duration);
}
Tween Tween::RotateBy(GameObject& target, float degrees, float duration) {
    return Make(target, TweenKind::RotateBy, kAxesAll, {degrees, 0, 0}, duration);
}
Tween Tween::RotateTo(GameObject& target, float degrees, float duration) {
    return Make(target, TweenKind::RotateTo, kAxesAll, {degrees, 0, 0}, duration);
}
Tween Tween::ScaleTo(GameObject& target, Vec3 to, float duration) {
    return Make(target, TweenKind::Scale, kAxesAll, to, duration);
}
Tween Tween::Value(GameObject& owner, float from, float to, float duration, TweenSetter setter) {
    Tween t = Make(owner, TweenKind::Value, kAxesAll, {to, 0, 0}, duration);
    if (auto s = t.state_.lock()) {
        s->valueFrom = from;
        s->setter = std::move(setter);
    }
    return t;
}

int Tween::Kill(GameObject& target, bool complete) {
    auto* module = target.runtime().GetModule<TweenModule>();
    return module ? module->Kill(target, complete) : 0;
}

int Tween::CountOn(GameObject& target) {
    auto* module = target.runtime().GetModule<TweenModule>();
    return module ? module->Count(target) : 0;
}

// --- the handle ----------------------------------------------------------------------------

Tween& Tween::SetEase(Ease e) {
    if (auto s = state_.lock()) s->ease = e;
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    if (auto s = state_.lock()) s->delay = std::max(0.0f, seconds);
    return *this;
}
Tween& Tween::SetLoops(int count, LoopType type) {
    if (auto s = state_.lock()) {
        s->loops = count < 0 ? -1 : std::max(1, count);
        s->loopType = type;
    }
    return *this;
}
Tween& Tween::SetSpeedBased(bool speedBased) {
    if (auto s = state_.lock()) s->speedBased = speedBased;
    return *this;
}
Tween& Tween::SetRelative(bool relative) {
    if (auto s = state_.lock()) s->relative = relative;
    return *this;
}
Tween& Tween::SetUnscaled(bool unscaled) {
    if (auto s = state_.lock()) s->unscaled = unscaled;
    return *this;
}
Tween& Tween::OnComplete(TweenCallback f) {
    if (auto s = state_.lock()) s->onComplete = std::move(f);
    return *this;
}
void Tween::Kill(bool complete) {
    if (auto s = state_.lock()) TweenModule::KillOne(*s, complete);
}
bool Tween::IsActive() const {
    auto s = state_.lock();
    return s && s->Live();
}
bool Tween::IsPlaying() const {
    auto s = state_.lock();
    return s && s->Live() && !s->paused;
}
void Tween::Pause() {
    if (auto s = state_.lock()) s->paused = true;
}
void Tween::Play() {
    if (auto s = state_.lock()) s->paused = false;
}

}  // namespace engine
