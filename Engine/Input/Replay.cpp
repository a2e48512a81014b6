/*
 * Turns recorded input into JSON text and back, and feeds it into an InputState. While recording,
 * each call becomes an event that Note stamps with the current frame, injects at once and stores;
 * during playback a cursor walks the stored list and injects what is due through the same
 * InjectReplayEvent, so both take one path. Reading is strict: the first bad field stops it with a
 * reason, and the callers add the event's index and then the file's path. Playback needs events
 * sorted by frame, which FromJson enforces.
 */
#include "Engine/Input/Replay.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "Engine/Core/Json.h"

namespace engine {

namespace {

// The position in each list is the enum's numeric value: EventJson indexes by the enum and
// PhaseFrom casts the index back. Reordering either enum without its list would change what saved
// replays mean.
constexpr const char* kInputPhases[] = {"Started", "Performed", "Canceled"};
constexpr const char* kTouchPhases[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};

// The array's length is deduced, so one function serves both phase lists. "Canceled" gives 2 from
// kInputPhases but 4 from kTouchPhases. Matching is exact and case-sensitive, and `out` is left
// alone when nothing matches.
template <class E, size_t N>
bool PhaseFrom(const Json& j, const char* const (&names)[N], E& out) {
    if (!j.is_string()) return false;
    for (size_t i = 0; i < N; ++i)
        if (j.get<std::string>() == names[i]) {
            out = static_cast<E>(i);
            return true;
        }
    return false;
}

// Demands exactly `count` numbers. On failure `out` may already hold the first few, so callers
// must drop the result.
bool Numbers(const Json& j, size_t count, float* out) {
    if (!j.is_array() || j.size() != count) return false;
    for (size_t i = 0; i < count; ++i) {
        if (!j[i].is_number()) return false;
        out[i] = j[i].get<float>();
        // Checked after narrowing to float: 1e300 is a fine double but becomes infinite here.
        if (!std::isfinite(out[i])) return false;
    }
    return true;
}

// Writes just the fields that belong to the event's kind. The key "action", "touch", "mouse" or
// "accel" doubles as the kind's tag, which EventFrom looks for.
Json EventJson(const ReplayEvent& e) {
    Json j;
    j["frame"] = e.frame;
    switch (e.kind) {
        case ReplayEvent::Kind::Action:
            j["action"] = e.action;
            j["phase"] = kInputPhases[static_cast<int>(e.phase)];
            // A zero value is left out to keep lines short; EventFrom then leaves the event's
            // default, which is zero too.
            if (!(e.value == Vec2{})) j["value"] = {e.value.x, e.value.y};
            break;
        case ReplayEvent::Kind::Touch:
            j["touch"] = e.fingerId;
            j["phase"] = kTouchPhases[static_cast<int>(e.touchPhase)];
            j["position"] = {e.value.x, e.value.y};
            break;
        case ReplayEvent::Kind::Mouse:
            j["mouse"] = {e.value.x, e.value.y};
            j["down"] = e.down;
            break;
        case ReplayEvent::Kind::Accel:
            j["accel"] = {e.accel.x, e.accel.y, e.accel.z};
            break;
    }
    return j;
}

// Expects a freshly made event, since optional fields keep their defaults. Each failure uses the
// comma operator to set the reason and return false in one expression.
bool EventFrom(const Json& j, ReplayEvent& e, std::string& error) {
    if (!j.is_object()) return (error = "not an object", false);
    // Read as long long so that the range is tested before the value is narrowed to int. The upper
    // bound also leaves room for the + 1 in Replay::length().
    if (!j.contains("frame") || !j["frame"].is_number_integer() || j["frame"].get<long long>() < 0 ||
        j["frame"].get<long long>() > 100'000'000)
        return (error = "\"frame\" must be a whole number from 0", false);
    e.frame = j["frame"].get<int>();
    float v[3] = {};
    // The first tag found decides the kind: an object with both "action" and "touch" is read as an
    // action and its "touch" is ignored.
    if (j.contains("action")) {
        e.kind = ReplayEvent::Kind::Action;
        if (!j["action"].is_string()) return (error = "\"action\" must be a name", false);
        e.action = j["action"].get<std::string>();
        if (e.action != "Move" && e.action != "Jump" && e.action != "Interact")
            return (error = "\"action\" must be Move, Jump or Interact", false);
        if (!j.contains("phase") || !PhaseFrom(j["phase"], kInputPhases, e.phase))
            return (error = "\"phase\" must be Started, Performed or Canceled", false);
        if (j.contains("value")) {
            if (!Numbers(j["value"], 2, v)) return (error = "\"value\" must be two numbers", false);
            e.value = {v[0], v[1]};
        }
    } else if (j.contains("touch")) {
        e.kind = ReplayEvent::Kind::Touch;
        if (!j["touch"].is_number_integer() || j["touch"].get<long long>() < 0 ||
            j["touch"].get<long long>() > 63)
            return (error = "\"touch\" must be a finger id from 0 to 63", false);
        e.fingerId = j["touch"].get<int>();
        if (!j.contains("phase") || !PhaseFrom(j["phase"], kTouchPhases, e.touchPhase))
            return (error = "\"phase\" must be Began, Moved, Stationary, Ended or Canceled", false);
        if (!j.contains("position") || !Numbers(j["position"], 2, v))
            return (error = "\"position\" must be two numbers", false);
        e.value = {v[0], v[1]};
    } else if (j.contains("mouse")) {
        e.kind = ReplayEvent::Kind::Mouse;
        if (!Numbers(j["mouse"], 2, v)) return (error = "\"mouse\" must be two numbers", false);
        e.value = {v[0], v[1]};
        if (!j.contains("down") || !j["down"].is_boolean())
            return (error = "\"down\" must be true or false", false);
        e.down = j["down"].get<bool>();
    } else if (j.contains("accel")) {
        e.kind = ReplayEvent::Kind::Accel;
        if (!Numbers(j["accel"], 3, v)) return (error = "\"accel\" must be three numbers", false);
        e.accel = {v[0], v[1], v[2]};
    } else {
        return (error = "needs one of \"action\", \"touch\", \"mouse\" or \"accel\"", false);
    }
    return true;
}

}  // namespace

// Writes length() rather than the raw field, so a replay with frames = 10 and a last event at
// frame 31 is saved with 32 frames.
std::string Replay::ToJson() const {
    Json j;
    j["scene"] = scene;
    j["seed"] = seed;
    j["frameTime"] = frameTime;
    j["frames"] = length();
    Json list = Json::array();
    for (const auto& e : events) list.push_back(EventJson(e));
    j["events"] = std::move(list);
    // One event a line: replays are read and diffed by people.
    std::string out = "{\"scene\": " + j["scene"].dump() + ", \"seed\": " + j["seed"].dump() +
                      ", \"frameTime\": " + j["frameTime"].dump() + ", \"frames\": " + j["frames"].dump() +
                      ",\n \"events\": [";
    // The wrapper is put together by hand, but every value goes through dump(), which keeps
    // quoting and escaping correct in names. The separator comes before each event but the first,
    // so no comma trails.
    for (size_t i = 0; i < j["events"].size(); ++i) out += (i ? ",\n  " : "\n  ") + j["events"][i].dump();
    out += events.empty() ? "]}\n" : "\n ]}\n";
    return out;
}

// "scene" and "events" are required; "seed", "frameTime" and "frames" fall back to the defaults in
// Replay. Unknown keys are ignored, and `error` is written on failure only.
std::optional<Replay> Replay::FromJson(const std::string& text, std::string& error) {
    JsonResult parsed = ParseJson(text);
    if (!parsed.value) {
        error = parsed.error;
        return std::nullopt;
    }
    const Json& j = *parsed.value;
    Replay r;
    if (!j.is_object()) return (error = "a replay is a JSON object", std::nullopt);
    if (!j.contains("scene") || !j["scene"].is_string() || j["scene"].get<std::string>().empty())
        return (error = "\"scene\" must name a scene", std::nullopt);
    r.scene = j["scene"].get<std::string>();
    if (j.contains("seed")) {
        if (!j["seed"].is_number_unsigned() || j["seed"].get<unsigned long long>() > UINT32_MAX)
            return (error = "\"seed\" must be a whole number from 0 to 4294967295", std::nullopt);
        r.seed = j["seed"].get<uint32_t>();
    }
    if (j.contains("frameTime")) {
        // Written as !(x > 0) so that a NaN would be refused along with zero and negatives.
        if (!j["frameTime"].is_number() || !(j["frameTime"].get<double>() > 0) ||
            j["frameTime"].get<double>() > 1)
            return (error = "\"frameTime\" must be seconds above 0, at most 1", std::nullopt);
        r.frameTime = j["frameTime"].get<double>();
    }
    if (j.contains("frames")) {
        if (!j["frames"].is_number_unsigned() || j["frames"].get<unsigned long long>() > 100'000'000)
            return (error = "\"frames\" must be a whole number from 0", std::nullopt);
        r.frames = j["frames"].get<int>();
    }
    if (!j.contains("events") || !j["events"].is_array())
        return (error = "\"events\" must be a list", std::nullopt);
    // Starting at 0 lets any first event pass, as EventFrom has already refused negative frames.
    int last = 0;
    for (size_t i = 0; i < j["events"].size(); ++i) {
        ReplayEvent e;
        std::string why;
        if (!EventFrom(j["events"][i], e, why))
            return (error = "\"events\"[" + std::to_string(i) + "]: " + why, std::nullopt);
        // Equal frames are allowed and keep their file order. With frames 0, 31, 31, 30 the last
        // is refused as "events"[3]. ReplayPlayer stops at the first event not yet due, so an
        // earlier one behind it would be injected late.
        if (e.frame < last)
            return (error = "\"events\"[" + std::to_string(i) + "]: \"frame\" goes back in time",
                    std::nullopt);
        last = e.frame;
        r.events.push_back(std::move(e));
    }
    return r;
}

// The inner reason is collected in `why`, so the path is prefixed once whether reading or parsing
// failed.
std::optional<Replay> Replay::Load(const std::string& path, std::string& error) {
    std::string text, why;
    if (!ReadTextFile(path, text, why)) {
        error = path + ": " + why;
        return std::nullopt;
    }
    auto r = FromJson(text, why);
    if (!r) error = path + ": " + why;
    return r;
}

bool Replay::Save(const std::string& path, std::string& error) const {
    // Binary mode keeps "\n" as a single byte on Windows too. Truncation happens on opening, so
    // the old contents are gone even if writing then fails.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << ToJson();
    // Closed before the check because buffered data may fail only when flushed. A failed open
    // leaves the stream in error as well, so the one test below covers opening, writing and
    // closing.
    out.close();
    if (!out) {
        error = path + ": could not be written";
        return false;
    }
    return true;
}

// Ignores e.frame: choosing the moment is up to the caller.
void InjectReplayEvent(InputState& input, const ReplayEvent& e) {
    switch (e.kind) {
        case ReplayEvent::Kind::Action:
            input.InjectAction(e.action, e.phase, e.value);
            break;
        case ReplayEvent::Kind::Touch:
            input.InjectTouch(e.fingerId, e.value, e.touchPhase);
            break;
        case ReplayEvent::Kind::Mouse:
            input.InjectMouse(e.value, e.down);
            break;
        case ReplayEvent::Kind::Accel:
            input.InjectAcceleration(e.accel);
            break;
    }
}

// Overwrites whatever frame the event carried. Injection has to come before the push, which moves
// the action's name out of `e`.
void ReplayRecorder::Note(ReplayEvent e) {
    e.frame = frame_;
    InjectReplayEvent(input_, e);
    // Appending keeps the list sorted as long as frame_ does not fall between notes.
    replay_.events.push_back(std::move(e));
}

// This and the three methods below fill in the fields of one kind and leave the rest at their
// defaults, which EventJson does not write for that kind.
void ReplayRecorder::Action(const std::string& action, InputPhase phase, Vec2 value) {
    ReplayEvent e;
    e.kind = ReplayEvent::Kind::Action;
    e.action = action;
    e.phase = phase;
    e.value = value;
    Note(std::move(e));
}

void ReplayRecorder::Touch(int fingerId, Vec2 position, TouchPhase phase) {
    ReplayEvent e;
    e.kind = ReplayEvent::Kind::Touch;
    e.fingerId = fingerId;
    e.value = position;
    e.touchPhase = phase;
    Note(std::move(e));
}

void ReplayRecorder::Mouse(Vec2 position, bool down) {
    ReplayEvent e;
    e.kind = ReplayEvent::Kind::Mouse;
    e.value = position;
    e.down = down;
    Note(std::move(e));
}

void ReplayRecorder::Accel(Vec3 g) {
    ReplayEvent e;
    e.kind = ReplayEvent::Kind::Accel;
    e.accel = g;
    Note(std::move(e));
}

// Injects everything due up to and including `frame`, so events of a skipped frame are caught up
// rather than lost. With events at 0, 31 and 31, Inject(31) after Inject(0) delivers both
// remaining ones. The cursor only moves forward: asking for an earlier frame replays nothing.
void ReplayPlayer::Inject(InputState& input, int frame) {
    while (next_ < replay_.events.size() && replay_.events[next_].frame <= frame)
        InjectReplayEvent(input, replay_.events[next_++]);
}

}  // namespace engine
