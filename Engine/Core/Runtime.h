#pragma once
// The runtime: owns the scenes, the clocks, the routines and the platform modules, and
// runs the frame loop.
//
// Order of one frame (Frame()):
//   1. the clocks advance (frame count, real time, scaled game time)
//   2. Start of the components enabled since the last frame
//   3. physics steps, each: FixedUpdate, the module steps (physics), contact callbacks
//   4. data requests made before this frame complete (DataFolder::Poll), and asynchronous
//      scene loads take their next step
//   5. input action callbacks and UI pointer events (module ProcessInput)
//   6. Update
//   7. routines that are due
//   8. tweens (module UpdateTweens)
//   9. animation (module UpdateAnimation)
//  10. LateUpdate
//  11. render (module Render)
//  12. deferred destruction, then pending scene activation (LoadScene, then asynchronous
//      loads allowed to activate)
//  13. module EndFrame (audio settles its voices)
// Several game components depend on this order; keep to it.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "Assert.h"
#include "DataFolder.h"
#include "GameObject.h"
#include "JsonFwd.h"
#include "Log.h"
#include "Prefs.h"
#include "Random.h"
#include "Routine.h"
#include "Time.h"

namespace engine {

class Runtime;

// A platform layer plugged into the frame loop (physics, input, rendering, audio...).
class Module {
public:
    virtual ~Module() = default;
    virtual void FixedStep(float /*dt*/) {}
    virtual void ProcessInput() {}
    virtual void UpdateTweens(float /*dt*/) {}
    virtual void UpdateAnimation() {}
    virtual void Render() {}
    virtual void EndFrame() {}
    // After a scene was activated (its objects awake and enabled).
    virtual void OnSceneActivated(const std::string& /*name*/) {}
    // Just before an object and its components are freed.
    virtual void OnObjectDestroyed(GameObject& /*object*/) {}

    // The hooks above, one bit each: the runtime calls a module only for the hooks its class
    // overrides (found by AddModule), as most modules take part in one or two phases.
    enum Phase : uint8_t {
        kFixedStep,
        kProcessInput,
        kUpdateTweens,
        kUpdateAnimation,
        kRender,
        kEndFrame,
        kSceneActivated,
        kObjectDestroyed,
        kPhaseCount
    };
};

// Which hooks a module class overrides: a hook named through a class that does not override
// it keeps Module's member type.
template <class M>
constexpr uint8_t ModulePhasesOf() {
    auto bit = [](bool overridden, Module::Phase p) { return overridden ? uint8_t(1u << p) : uint8_t(0); };
    return bit(!std::is_same_v<decltype(&M::FixedStep), void (Module::*)(float)>, Module::kFixedStep) |
           bit(!std::is_same_v<decltype(&M::ProcessInput), void (Module::*)()>, Module::kProcessInput) |
           bit(!std::is_same_v<decltype(&M::UpdateTweens), void (Module::*)(float)>, Module::kUpdateTweens) |
           bit(!std::is_same_v<decltype(&M::UpdateAnimation), void (Module::*)()>, Module::kUpdateAnimation) |
           bit(!std::is_same_v<decltype(&M::Render), void (Module::*)()>, Module::kRender) |
           bit(!std::is_same_v<decltype(&M::EndFrame), void (Module::*)()>, Module::kEndFrame) |
           bit(!std::is_same_v<decltype(&M::OnSceneActivated), void (Module::*)(const std::string&)>,
               Module::kSceneActivated) |
           bit(!std::is_same_v<decltype(&M::OnObjectDestroyed), void (Module::*)(GameObject&)>,
               Module::kObjectDestroyed);
}

// A small number for each module class, handed out on first use: a runtime finds its module of
// a class by indexing rather than by searching, as modules are looked up many times a frame.
size_t NextModuleTypeSlot();
template <class M>
size_t ModuleTypeSlot() {
    static const size_t slot = NextModuleTypeSlot();
    return slot;
}

struct RuntimeConfig {
    // Folder holding Scenes/ and Data/.
    std::string gameDir;
    // Where preferences are saved; empty keeps them in memory.
    std::string prefsDir;
    uint32_t seed = 0;  // 0: random
    bool echoLog = true;
};

// An asynchronous scene load; progress stops at 0.9 while activation is held back.
struct AsyncLoad {
    std::string sceneName;
    float progress = 0;
    bool allowSceneActivation = true;
    bool isDone = false;
    bool failed = false;
};

class Runtime {
public:
    explicit Runtime(RuntimeConfig config);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // --- services
    Time& time() { return time_; }
    Log& log() { return log_; }
    Prefs& prefs() { return prefs_; }
    DataFolder& data() { return data_; }
    Random& random() { return random_; }
    RoutineScheduler& routines() { return routines_; }
    const RuntimeConfig& config() const { return config_; }
    std::string ScenesDir() const;
    // Moves on whenever this runtime lets objects or components go (destroyed, torn down with
    // their scene, or freed), before their handles read empty. So a pointer read from a live
    // handle stays good while this has not moved on: a component may keep such pointers beside
    // its handles and read the handles again only when it has.
    uint64_t Releases() const { return releases_; }

    // --- modules
    template <class M, class... Args>
    M& AddModule(Args&&... args) {
        auto m = std::make_unique<M>(std::forward<Args>(args)...);
        M& ref = *m;
        const size_t slot = ModuleTypeSlot<M>();
        if (slot >= moduleBySlot_.size()) moduleBySlot_.resize(slot + 1, nullptr);
        moduleBySlot_[slot] = m.get();
        constexpr uint8_t phases = ModulePhasesOf<M>();
        for (size_t p = 0; p < Module::kPhaseCount; ++p)
            if (phases & (1u << p)) phaseModules_[p].push_back({m.get(), FrameHookOf<M>(Module::Phase(p))});
        modules_.push_back(std::move(m));
        return ref;
    }
    // The module added as exactly this class; nullptr when there is none.
    template <class M>
    M* GetModule() const {
        const size_t slot = ModuleTypeSlot<M>();
        return slot < moduleBySlot_.size() ? static_cast<M*>(moduleBySlot_[slot]) : nullptr;
    }
    const std::vector<std::unique_ptr<Module>>& modules() const { return modules_; }

    // --- frame loop
    // Runs one frame of the given real duration.
    void Frame(double realSeconds);
    // Runs frames of a fixed duration until the given real time has passed.
    void RunFor(double seconds, double frameSeconds = 1.0 / 60.0);
    void RunFrames(int count, double frameSeconds = 1.0 / 60.0);
    void SetTimeScale(float s) { time_.SetTimeScale(s); }
    // Drops the part of a physics step carried over from earlier frames, so that the next
    // frame's steps fall as after a fresh start. Recorded plays call it where they begin, so
    // that a play does not depend on how many frames came before it.
    void ResetFixedStepPhase() { fixedAccumulator_ = 0; }
    float timeScale() const { return time_.timeScale(); }

    // --- objects
    GameObject* CreateObject(const std::string& name, GameObject* parent = nullptr);
    // Copies a scene object or template; the copy's internal references point into the copy.
    // With a parent the copy keeps its local transform under it.
    GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);
    GameObject* Instantiate(const GameObject& original, Vec3 position, float rotationZ,
                            GameObject* parent = nullptr);
    // Deferred to the end of the frame; children and components go with the object.
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    void DontDestroyOnLoad(GameObject* object);
    // A template file (relative to Scenes/), loaded once and kept inactive.
    GameObject* LoadTemplate(const std::string& file);
    GameObject* LoadTemplateAt(const std::string& file, int depth, std::string* reason = nullptr);

    // --- lookups over the active scene, then the long-lived objects
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    // The first component T on the first object with the tag; nullptr when either is missing.
    template <class T>
    T* FindComponentWithTag(std::string_view tag) const {
        GameObject* o = FindWithTag(tag);
        return o ? o->GetComponent<T>() : nullptr;
    }
    GameObject* Find(const std::string& name) const;
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> out;
        ForEachActiveObject([&](GameObject& o) {
            for (auto* t : o.GetComponents<T>()) out.push_back(t);
        });
        return out;
    }
    template <class T>
    T* FindObjectOfType() const {
        auto all = FindObjectsOfType<T>();
        return all.empty() ? nullptr : all.front();
    }
    void ForEachActiveObject(const std::function<void(GameObject&)>& f) const;
    void ForEachObject(const std::function<void(GameObject&)>& f) const;

    // --- scenes
    const std::string& ActiveSceneName() const;
    Scene* ActiveScene() const { return active_.get(); }
    Scene& PersistentScene() { return *persistent_; }
    bool SceneExists(const std::string& name) const;
    // Replaces the scene at the end of this frame; false (with an error) when refused.
    bool LoadScene(const std::string& name);
    // Loads over the next frames; nullptr (with an error) when the name names no scene.
    std::shared_ptr<AsyncLoad> LoadSceneAsync(const std::string& name);
    // Loads a scene from JSON text at once, for tests and tools; false when refused.
    bool LoadSceneFromText(const std::string& name, const std::string& text);
    // Called after a scene's objects are awake and enabled, before their Start.
    using SceneLoadedListener = std::function<void(const std::string&)>;
    void AddSceneLoadedListener(const Component& owner, SceneLoadedListener listener);
    Json DumpObject(const GameObject& object) const;

    // --- application
    void SetPaused(bool paused);
    void Quit();
    bool QuitRequested() const { return quitRequested_; }

    // --- layers
    int LayerFromName(const std::string& name) const;
    std::string LayerName(int layer) const;

    // --- called by GameObject, Component and the scene builder
    void OnActivationChanged(GameObject& root, bool wasActive);
    void OnComponentEnabledChanged(Component& c);
    // An object's tag changes from one to the other (to kUntagged as the object goes).
    void IndexTag(GameObject& o, std::string_view oldTag, std::string_view newTag);

private:
    friend class SceneBuilder;
    friend class GameObject;
    // Lists lent to activation and destruction, which may nest (an OnEnable that switches
    // another object on): kept between frames so that switching objects allocates nothing.
    template <class T>
    class ScratchLists {
    public:
        class Lease {
        public:
            explicit Lease(ScratchLists& owner) : owner_(owner), list_(owner.Take()) {}
            ~Lease() { owner_.Give(); }
            Lease(const Lease&) = delete;
            Lease& operator=(const Lease&) = delete;
            std::vector<T>& operator*() { return list_; }
            std::vector<T>* operator->() { return &list_; }

        private:
            ScratchLists& owner_;
            std::vector<T>& list_;
        };

    private:
        std::vector<T>& Take() {
            if (depth_ == lists_.size()) lists_.emplace_back();  // a deque keeps lent lists in place
            return lists_[depth_++];
        }
        void Give() {
            ENGINE_ASSERT(depth_ > 0, "scratch list given back that was never lent");
            lists_[--depth_].clear();
        }
        std::deque<std::vector<T>> lists_;
        size_t depth_ = 0;
    };

    struct PendingLoad {
        std::shared_ptr<AsyncLoad> op;
        std::unique_ptr<Scene> staged;
        std::string text;
        int stage = 0;
    };

    // A module taking part in a phase, with its class's hook for the phases of every frame: the
    // hook is called straight, without reading the module's table of virtual functions, which
    // the rest of a frame would have pushed out of the cache by the next one.
    using FrameHook = void (*)(Module&, float dt);
    struct PhaseModule {
        Module* module;
        FrameHook hook;  // null for the phases that are not part of every frame
    };
    template <class M>
    static FrameHook FrameHookOf(Module::Phase phase) {
        switch (phase) {
            case Module::kFixedStep:
                return [](Module& m, float dt) { static_cast<M&>(m).M::FixedStep(dt); };
            case Module::kProcessInput:
                return [](Module& m, float) { static_cast<M&>(m).M::ProcessInput(); };
            case Module::kUpdateTweens:
                return [](Module& m, float dt) { static_cast<M&>(m).M::UpdateTweens(dt); };
            case Module::kUpdateAnimation:
                return [](Module& m, float) { static_cast<M&>(m).M::UpdateAnimation(); };
            case Module::kRender:
                return [](Module& m, float) { static_cast<M&>(m).M::Render(); };
            case Module::kEndFrame:
                return [](Module& m, float) { static_cast<M&>(m).M::EndFrame(); };
            default:
                return nullptr;
        }
    }
    // The modules taking part in a phase, in the order they were added. By index: a module may
    // add another module while a phase runs.
    template <class F>
    void ForEachModule(Module::Phase phase, F&& f) {
        const std::vector<PhaseModule>& list = phaseModules_[phase];
        for (size_t i = 0; i < list.size(); ++i) f(*list[i].module);
    }
    // The same for a phase of every frame, through the hooks.
    void CallModules(Module::Phase phase, float dt) {
        const std::vector<PhaseModule>& list = phaseModules_[phase];
        for (size_t i = 0; i < list.size(); ++i) list[i].hook(*list[i].module, dt);
    }
    static GameObject* FirstWithTag(GameObject& o, std::string_view tag);
    // Whether a comes first in the lookups' walk: the active scene's roots, then the long-lived
    // ones, each tree parent first, children in order.
    bool WalkOrderBefore(const GameObject& a, const GameObject& b) const;
    int SceneRank(const GameObject& root) const;
    void RunStarts();
    // The components whose class overrides a frame callback, in tree order, rebuilt before a
    // phase when anything that decides membership or order changed since the last build.
    enum CallList { kFixedList, kUpdateList, kLateList, kCallListCount };
    // One instance per phase.
    template <CallList which>
    void CallAll();
    void RebuildCallLists();
    void CollectCallbacks(GameObject& o);
    // Only a started component with a frame callback can be in a call list: what changes for
    // other components (no callbacks, or not started yet) leaves the lists as they are.
    static bool MayBeListed(const Component& c);
    // A listed component whose callbacks are due: switched on, on an active object, staying.
    static bool Callable(const Component& c);
    static bool SubtreeMayBeListed(const GameObject& o);
    void InvalidateCallLists() { callListsDirty_ = true; }
    void Activate(GameObject& object);
    void Deactivate(GameObject& object);
    static void CollectTurnedOn(GameObject& o, std::vector<GameObject*>& out);
    static void CollectTurnedOff(GameObject& o, std::vector<GameObject*>& out);
    void DeliverEnable(Component& c);
    void DeliverDisable(Component& c);
    void FlushDestroyed();
    void FreeObject(std::unique_ptr<GameObject> object);
    void TearDownObject(GameObject& object);
    void ActivateStaged(std::unique_ptr<Scene> staged);
    void AdvanceAsyncLoads();
    std::unique_ptr<Scene> BuildScene(const std::string& name, const std::string& file,
                                      const std::string& text);
    std::unique_ptr<Scene> CopyScene(const Scene& prototype);
    std::unique_ptr<GameObject> DetachObject(GameObject& object);
    std::unique_ptr<GameObject> CopyTree(const GameObject& original);
    // The file an object was read from (a template's or its scene's), for error lines of copies.
    std::string OriginFile(const GameObject& object) const;
    // Copies several trees at once, references between them remapped into the copies.
    std::vector<std::unique_ptr<GameObject>> CopyTrees(const std::vector<const GameObject*>& originals);
    GameObject* Attach(std::unique_ptr<GameObject> root, GameObject* parent, Scene* scene);

    RuntimeConfig config_;
    Log log_;
    Time time_;
    uint64_t releases_ = 0;
    // Held here, its revision first, beside the clocks every frame reads: the settings read
    // every frame check it (CachedPref) without reading a line of their own.
    Prefs prefs_;
    DataFolder data_;
    Random random_;
    RoutineScheduler routines_;
    std::vector<std::unique_ptr<Module>> modules_;
    // By ModuleTypeSlot; the last module added of each class.
    std::vector<Module*> moduleBySlot_;
    // By Module::Phase, the modules whose class overrides that hook, in the order of modules_.
    // Filled by AddModule only: modules are never removed before the runtime goes.
    std::vector<PhaseModule> phaseModules_[Module::kPhaseCount];

    // Every object of this runtime whose tag is not kUntagged, by tag, whatever its state or
    // scene: FindWithTag picks among a tag's few holders rather than walking the whole tree.
    // Kept by SetTag and the object's destructor. Declared before the scenes, which it outlives.
    struct TagHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, std::vector<GameObject*>, TagHash, std::equal_to<>> tagIndex_;

    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> templates_;
    std::map<std::string, Handle<GameObject>> templateByFile_;
    // A scene as built from its text, never activated: a later load of the same text is a
    // copy of it. Kept for the current scene and the one before (a level and its menu).
    struct SceneCopySource {
        std::string name;
        std::string text;
        // The long-lived objects when it was built: a scene's "/Name" references prefer them,
        // so a copy made under others would point elsewhere than a fresh build.
        std::vector<std::string> longLived;
        std::unique_ptr<Scene> prototype;
    };
    std::vector<std::string> LongLivedRootNames() const;
    static constexpr size_t kScenePrototypesKept = 2;
    std::vector<SceneCopySource> scenePrototypes_;
    std::vector<PendingLoad> loads_;
    std::unique_ptr<Scene> immediateLoad_;
    std::vector<Handle<Component>> startQueue_;
    std::vector<Handle<Component>> startRunning_;
    ScratchLists<GameObject*> objectLists_;
    ScratchLists<Handle<Component>> componentLists_;
    ScratchLists<Handle<GameObject>> handleLists_;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    std::vector<std::pair<Handle<Component>, SceneLoadedListener>> sceneLoaded_;
    std::vector<std::string> layerNames_;
    // A listed component with its class's function for the list's callback.
    struct ListedCall {
        Component* component;
        Component::FrameHook call;
    };
    std::vector<ListedCall> callLists_[kCallListCount];
    bool callListsDirty_ = true;
    // Counts every way a listed component stops being one to call (switched off, its object
    // switched off, queued for destruction). By list, the count when all its components were
    // last known to be ones to call (built, or a whole pass called them all): while the count
    // stays there, CallAll need not ask each component again.
    uint64_t switchOffs_ = 0;
    uint64_t listedSwitchOffs_[kCallListCount] = {};
    double fixedAccumulator_ = 0;
    bool quitRequested_ = false;
    bool tearingDown_ = false;
};

}  // namespace engine
