/*
 * Drives a tree of game objects through frames: Frame advances the clock, runs queued Starts,
 * fixed steps, updates and rendering, then frees what was destroyed and swaps scenes. Three scenes
 * hold the object trees; only the active and the persistent one are live, and a root wakes only in
 * a live scene. Creation, copying and scene changes meet in OnActivationChanged, which delivers
 * Awake, OnEnable and OnDisable and queues Start. Per-phase call lists cache which components to
 * call; callListsDirty_ forces a rebuild, while the switchOffs_ counter makes a pass recheck its
 * entries. Destroy only queues, and FlushDestroyed does the teardown, so pointers stay usable
 * until late in the frame.
 */
#include "Runtime.h"

#include <algorithm>
#include <atomic>
#include <filesystem>

#include "Json.h"
#include "Reflection.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
// The position in this list is the layer number LayerFromName returns: "Default" is 0, "Ground" 3,
// "Player" 6. Inserting a name in the middle renumbers those after it, so add new ones at the end.
const std::vector<std::string> kDefaultLayers = {
    "Default", "TransparentFX", "Ignore Raycast", "Ground", "Water", "UI", "Player", "Enemy", "Interactable"};

// The name becomes a file name under the Scenes directory. Dots and slashes are refused, so "../x"
// fails and the joined path cannot leave that directory. A name of 64 characters passes, one of 65
// does not.
bool IsSafeSceneName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    // The cast to unsigned char is needed because isalnum has undefined behaviour for negative
    // values, which a plain char may hold for non-ASCII bytes.
    for (char ch : name)
        if (!(std::isalnum(static_cast<unsigned char>(ch)) || ch == '_' || ch == '-' || ch == ' '))
            return false;
    return true;
}

template <class F>
void PreOrder(GameObject& o, const F& f) {
    f(o);
    // childCount is read again on each turn and children are reached by index, so f may append
    // children to the object being walked; they are then visited too.
    for (size_t i = 0; i < o.childCount(); ++i) PreOrder(*o.GetChild(i), f);
}
}  // namespace

size_t NextModuleTypeSlot() {
    // Each call hands out a new number, 0, 1, 2 and so on, and none is given twice. Relaxed
    // ordering is enough because only the uniqueness of the number matters, not the order of other
    // memory accesses.
    static std::atomic<size_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

namespace {
// The log echoes (or not) before the store is read, so that its errors are echoed too.
Log& Echoing(Log& log, bool echo) {
    log.SetEcho(echo);
    return log;
}
}  // namespace

// Members are initialized in the order the class declares them, not in the order written here.
// config_ and log_ must therefore be declared before prefs_, whose arguments use both. A seed of 0
// asks for a random one.
Runtime::Runtime(RuntimeConfig config)
    : config_(std::move(config)),
      prefs_(config_.prefsDir, Echoing(log_, config_.echoLog)),
      data_((fs::path(config_.gameDir) / "Data").string()),
      random_(config_.seed ? config_.seed : std::random_device{}()),
      routines_(time_),
      layerNames_(kDefaultLayers) {
    active_ = std::make_unique<Scene>();
    active_->live = true;
    persistent_ = std::make_unique<Scene>();
    persistent_->name = "DontDestroyOnLoad";
    persistent_->live = true;
    persistent_->persistent = true;
    // This scene is never marked live here, so OnActivationChanged treats its roots as having an
    // inactive parent and their components get no Awake.
    templates_ = std::make_unique<Scene>();
    templates_->name = "Templates";
}

Runtime::~Runtime() {
    tearingDown_ = true;
    // The modules are still in place during this loop, because TearDownObject reports each object
    // to them. The list is read afresh on each turn, so a root that an OnDestroy adds to the same
    // scene is torn down as well.
    for (Scene* s : {active_.get(), persistent_.get(), templates_.get()}) {
        if (!s) continue;
        while (!s->roots.empty()) {
            std::unique_ptr<GameObject> root = std::move(s->roots.back());
            s->roots.pop_back();
            TearDownObject(*root);
            root.reset();
        }
    }
    // Scenes that were staged but never activated are simply freed, without passing through
    // TearDownObject.
    for (auto& l : loads_) l.staged.reset();
    immediateLoad_.reset();
    scenePrototypes_.clear();
    for (auto& list : phaseModules_) list.clear();
    modules_.clear();
}

std::string Runtime::ScenesDir() const {
    return (fs::path(config_.gameDir) / "Scenes").string();
}

// --- frame loop ---------------------------------------------------------------------------

void Runtime::Frame(double realSeconds) {
    // A clock that runs backwards counts as a frame of zero length.
    if (realSeconds < 0) realSeconds = 0;
    ++time_.frameCount;
    // Real time takes the whole duration, while the deltas below are capped. After a stall of 10
    // seconds this grows by 10, but game time grows by at most kMaxFrameTime times the time scale.
    time_.realtimeSinceStartup += realSeconds;
    time_.unscaledDeltaTime =
        static_cast<float>(std::min(realSeconds, static_cast<double>(Time::kMaxFrameTime)));
    time_.deltaTime = time_.unscaledDeltaTime * time_.timeScale();
    time_.time += time_.deltaTime;
    // Kept in a local because the fixed steps overwrite time_.deltaTime. It also keeps the delta
    // the same for the whole frame if a callback changes the time scale.
    const float frameDelta = time_.deltaTime;

    // The bookkeeping below is skipped outright when there is nothing to do, as on most frames.
    if (!startQueue_.empty()) RunStarts();

    fixedAccumulator_ += frameDelta;
    int steps = 0;
    // The small tolerance lets a step run when rounding left the accumulator a hair short. The
    // remainder carries over: with a step of 0.02 and 0.05 accumulated, two steps run and 0.01
    // waits for the next frame.
    while (fixedAccumulator_ + 1e-7 >= Time::kFixedStep) {
        fixedAccumulator_ -= Time::kFixedStep;
        // The count is tested before the callbacks, so at most kMaxStepsPerFrame steps run; the
        // turn that exceeds the limit only empties the accumulator. Otherwise slow steps would
        // cause longer frames, which would ask for still more steps.
        if (++steps > Time::kMaxStepsPerFrame) {
            fixedAccumulator_ = 0;  // drop what cannot be caught up
            break;
        }
        time_.inFixedStep = true;
        time_.deltaTime = Time::kFixedStep;
        time_.fixedTime += Time::kFixedStep;
        CallAll<kFixedList>();
        CallModules(Module::kFixedStep, Time::kFixedStep);
        time_.inFixedStep = false;
        // Restored after each step so that code outside the fixed phase reads the frame's own
        // delta again.
        time_.deltaTime = frameDelta;
    }

    data_.Poll();
    // Comes before the update callbacks, so these already see this frame's progress on each load.
    if (!loads_.empty()) AdvanceAsyncLoads();
    CallModules(Module::kProcessInput, frameDelta);
    CallAll<kUpdateList>();
    // Routines resume after the Update callbacks and before the LateUpdate ones, so LateUpdate
    // sees the effects of both.
    routines_.Tick();
    CallModules(Module::kUpdateTweens, frameDelta);
    CallModules(Module::kUpdateAnimation, frameDelta);
    CallAll<kLateList>();
    CallModules(Module::kRender, frameDelta);

    // Comes after rendering, so objects queued by Destroy stay allocated during the phases above.
    // It precedes the scene swap, so what was queued is torn down while its own scene is still
    // active.
    if (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) FlushDestroyed();
    // The move empties immediateLoad_ before the new scene wakes. A LoadScene called from one of
    // its Awake callbacks is therefore kept for the next frame instead of being lost.
    if (immediateLoad_) ActivateStaged(std::move(immediateLoad_));
    if (!loads_.empty()) {
        for (auto& l : loads_) {
            // A built scene stays at stage 2, with its progress at 0.9, for as long as
            // allowSceneActivation is false.
            if (l.stage == 2 && l.op->allowSceneActivation && l.staged) {
                ActivateStaged(std::move(l.staged));
                l.op->progress = 1.0f;
                l.op->isDone = true;
                l.stage = 3;
            }
        }
        std::erase_if(loads_, [](const PendingLoad& l) { return l.stage == 3; });
    }
    CallModules(Module::kEndFrame, frameDelta);
}

void Runtime::RunFor(double seconds, double frameSeconds) {
    // Rounds up, so 1 second in frames of 0.3 gives 4 frames. The small subtraction absorbs
    // rounding noise: a quotient of 3.0000000001 gives 3 frames, not 4.
    int frames = static_cast<int>(std::ceil(seconds / frameSeconds - 1e-9));
    RunFrames(frames, frameSeconds);
}

void Runtime::RunFrames(int count, double frameSeconds) {
    for (int i = 0; i < count; ++i) Frame(frameSeconds);
}

void Runtime::RunStarts() {
    // Swapped with a kept list: Start may queue more for the next frame.
    std::vector<Handle<Component>>& queue = startRunning_;
    queue.swap(startQueue_);
    for (auto& h : queue) {
        Component* c = h.Get();
        if (!c) continue;
        // Cleared before the tests below, so a component that is disabled now can be queued again
        // by DeliverEnable.
        c->startQueued_ = false;
        if (c->started_) continue;
        if (!c->isActiveAndEnabled()) continue;  // queued again at its next enable
        // Set before Start runs, so a Start that switches its own component off and on does not
        // get it queued a second time.
        c->started_ = true;
        if (c->FrameCallbacks()) callListsDirty_ = true;  // joins the lists it has callbacks for
        c->Start();
    }
    queue.clear();
}

bool Runtime::Callable(const Component& c) {
    // started_ is not tested because CollectCallbacks lists only components that have started. The
    // other conditions must match the ones there, or a pass would drop entries that a rebuild puts
    // back.
    return c.enabled_ && c.enableDelivered_ && !c.destroyPending_ && c.owner_->activeInHierarchy();
}

// Deliberately ignores whether the component is enabled: one that was switched off may still sit
// in a list until that list's next pass. Code about to free or move a component must use this
// test, not Callable, or a list could keep a dangling pointer.
bool Runtime::MayBeListed(const Component& c) {
    return c.started_ && c.FrameCallbacks() != 0;
}

// Lets callers skip the rebuild when a tree holds nothing that could be listed, such as a freshly
// copied one whose components have not started.
bool Runtime::SubtreeMayBeListed(const GameObject& o) {
    for (auto& c : o.components_)
        if (MayBeListed(*c)) return true;
    for (auto& ch : o.children_)
        if (SubtreeMayBeListed(*ch)) return true;
    return false;
}

void Runtime::CollectCallbacks(GameObject& o) {
    // An inactive object cannot have active descendants, so its whole subtree is skipped.
    if (!o.activeInHierarchy()) return;
    for (auto& c : o.components_) {
        if (!(c->enabled_ && c->started_ && c->enableDelivered_ && !c->destroyPending_)) continue;
        const uint8_t has = c->FrameCallbacks();
        if (!has) continue;
        const Component::FrameHooks& hooks = c->frameHooks();
        // One component can enter up to three lists. The walk appends parents before their
        // children and components in their stored order, which fixes the order of the calls within
        // a phase.
        if (has & Component::kFixedUpdate) callLists_[kFixedList].push_back({c.get(), hooks.fixedUpdate});
        if (has & Component::kUpdate) callLists_[kUpdateList].push_back({c.get(), hooks.update});
        if (has & Component::kLateUpdate) callLists_[kLateList].push_back({c.get(), hooks.lateUpdate});
    }
    for (auto& ch : o.children_) CollectCallbacks(*ch);
}

void Runtime::RebuildCallLists() {
    callListsDirty_ = false;
    // A fresh list holds only callable components, so it counts as checked up to the current
    // switch-off count and the next pass can skip asking each one.
    for (uint64_t& seen : listedSwitchOffs_) seen = switchOffs_;
    for (auto& list : callLists_) list.clear();
    for (Scene* s : {active_.get(), persistent_.get()})
        for (auto& r : s->roots) CollectCallbacks(*r);
}

template <Runtime::CallList which>
void Runtime::CallAll() {
    // The list is this phase's snapshot: changes made by the callbacks only mark it for the
    // next phase, as components enabled or added during a phase wait for the next one. It may
    // still hold components switched off since it was last seen whole (see DeliverDisable), so
    // each is asked again here while anything was switched off since; what is freed always marks
    // it first (destruction, detaching).
    if (callListsDirty_) RebuildCallLists();
    const std::vector<ListedCall>& list = callLists_[which];
    // Example: count and list both stand at 5 and the first callback disables a later component,
    // making the count 6. The remaining entries are then asked and that one is skipped, but the
    // function returns early below. The next pass sees 6 against 5, asks every entry, erases the
    // disabled one and records 6.
    const uint64_t offsBefore = switchOffs_;
    bool allCalled = true;
    for (size_t i = 0; i < list.size(); ++i) {
        const ListedCall& entry = list[i];
        if (switchOffs_ != listedSwitchOffs_[which] && !Callable(*entry.component)) {
            allCalled = false;
            continue;
        }
        entry.call(*entry.component);
    }
    if (switchOffs_ != offsBefore) return;  // switched off meanwhile: the next pass asks again
    // Those passed over leave the list: one comes back only through DeliverEnable, which has the
    // lists rebuilt. Then every one left is one to call.
    if (!allCalled)
        std::erase_if(callLists_[which], [](const ListedCall& e) { return !Callable(*e.component); });
    listedSwitchOffs_[which] = offsBefore;
}

// --- activation ---------------------------------------------------------------------------

void Runtime::OnActivationChanged(GameObject& object, bool wasActive) {
    // A root takes the live flag of its scene in place of a parent's state. A tree outside every
    // scene, or in one that is not live, therefore stays inactive whatever its own activeSelf
    // says.
    bool parentActive = object.parent() ? object.parent()->activeInHierarchy() : false;
    if (!object.parent()) {
        Scene* s = object.scene_;
        parentActive = s && s->live;
    }
    bool now = object.activeSelf() && parentActive;
    // An object switched on under an inactive parent ends here: both states are false, and it
    // wakes later with its parent.
    if (now == wasActive) return;
    if (now)
        Activate(object);
    else
        Deactivate(object);
}

// Marks the whole subtree active before Activate runs the first callback, so an Awake sees its
// children as active already. Parents come before children, and a child switched off by itself is
// left out with everything below it.
void Runtime::CollectTurnedOn(GameObject& o, std::vector<GameObject*>& out) {
    if (!o.activeSelf_ || o.activeInHierarchy_ || o.destroyed_) return;
    o.activeInHierarchy_ = true;
    out.push_back(&o);
    for (auto& ch : o.children_) CollectTurnedOn(*ch, out);
}

// Needs no test of activeSelf: a branch that was already off has its flag cleared and stops the
// walk, so its components get no second OnDisable.
void Runtime::CollectTurnedOff(GameObject& o, std::vector<GameObject*>& out) {
    if (!o.activeInHierarchy_) return;
    o.activeInHierarchy_ = false;
    out.push_back(&o);
    for (auto& ch : o.children_) CollectTurnedOff(*ch, out);
}

void Runtime::Activate(GameObject& object) {
    ScratchLists<GameObject*>::Lease turnedOn(objectLists_);
    CollectTurnedOn(object, *turnedOn);
    for (GameObject* o : *turnedOn) {
        // Callbacks of one object can destroy it or switch it off, so this handle and the active
        // flag are checked again before each of its components.
        Handle<GameObject> alive(o);
        // Snapshot: an Awake may add components.
        ScratchLists<Handle<Component>>::Lease comps(componentLists_);
        for (auto& c : o->components_) comps->emplace_back(c.get());
        for (auto& h : *comps) {
            Component* c = h.Get();
            if (!c || !alive || !o->activeInHierarchy_) break;
            if (!c->awoken_) {
                // Set before the call, so that a toggle made inside Awake does not lead to a
                // second Awake through OnComponentEnabledChanged.
                c->awoken_ = true;
                c->Awake();
            }
            // Checked after Awake because Awake may have disabled the component, switched its
            // object off or queued it for destruction, or a toggle inside it may have delivered
            // OnEnable already. Awake itself runs even for disabled components.
            if (c->enabled_ && !c->enableDelivered_ && o->activeInHierarchy_ && !c->destroyPending_)
                DeliverEnable(*c);
        }
    }
}

void Runtime::Deactivate(GameObject& object) {
    ++switchOffs_;
    ScratchLists<GameObject*>::Lease turnedOff(objectLists_);
    CollectTurnedOff(object, *turnedOff);
    // Most objects switched off run no routine: while none does (nor one left without its owner),
    // and none starts and no owner goes meanwhile, stopping their routines would stop nothing.
    const uint64_t routinesSeen = routines_.Changes();
    const bool mayStop = routines_.AnyOwnedByInactiveOrNone();
    for (GameObject* o : *turnedOff) {
        ScratchLists<Handle<Component>>::Lease comps(componentLists_);
        for (auto& c : o->components_) comps->emplace_back(c.get());
        for (auto& h : *comps) {
            Component* c = h.Get();
            if (!c) continue;
            if (mayStop || routines_.Changes() != routinesSeen) routines_.StopAll(*c);
            // Pairs each OnDisable with an earlier OnEnable: a component that was disabled all
            // along has its routines stopped but hears nothing here.
            if (c->enableDelivered_) DeliverDisable(*c);
        }
    }
}

void Runtime::DeliverEnable(Component& c) {
    // Set before OnEnable runs, so an OnEnable that disables its own component gets the matching
    // OnDisable through OnComponentEnabledChanged.
    c.enableDelivered_ = true;
    // One that has not started yet joins the call lists at its Start.
    if (MayBeListed(c)) callListsDirty_ = true;
    // Start is left to the next RunStarts, near the top of a frame: a component enabled during the
    // Update of frame 10 starts in frame 11. startQueued_ prevents a second entry when it is
    // switched off and on before then.
    if (!c.started_ && !c.startQueued_) {
        c.startQueued_ = true;
        startQueue_.emplace_back(&c);
    }
    c.OnEnable();
}

void Runtime::DeliverDisable(Component& c) {
    // The call lists keep it until their next pass, which passes over it and drops it; switched
    // on again, it has them rebuilt (DeliverEnable). Switching off costs no rebuild of its own.
    ++switchOffs_;
    c.enableDelivered_ = false;
    c.OnDisable();
}

void Runtime::OnComponentEnabledChanged(Component& c) {
    // Counted even when no OnDisable follows, as on an inactive object, since a call list may
    // still hold the component.
    if (!c.enabled_) ++switchOffs_;
    // On an inactive object only the flag has changed; Activate reads it and delivers what is due
    // when the object wakes.
    if (!c.owner_ || !c.owner_->activeInHierarchy_ || c.destroyPending_) return;
    if (c.enabled_ && !c.enableDelivered_) {
        // Reached when the Awake of an earlier component enables this one before the loop in
        // Activate gets to it. Awake must still come before the first OnEnable, and the loop later
        // finds both flags set and repeats neither.
        if (!c.awoken_) {
            c.awoken_ = true;
            c.Awake();
        }
        if (c.enabled_ && !c.enableDelivered_) DeliverEnable(c);
    } else if (!c.enabled_ && c.enableDelivered_) {
        DeliverDisable(c);
    }
}

// --- objects ------------------------------------------------------------------------------

GameObject* Runtime::CreateObject(const std::string& name, GameObject* parent) {
    auto o = std::make_unique<GameObject>(*this, name);
    GameObject* raw = o.get();
    if (parent) {
        raw->parent_ = parent;
        parent->children_.push_back(std::move(o));
    } else {
        // scene_ is set here only for a root; code that needs the scene of a child climbs to its
        // root first, as FindWithTag does.
        raw->scene_ = active_.get();
        active_->roots.push_back(std::move(o));
    }
    // Runs only once the object hangs in the tree, because the check reads its parent or its
    // scene. The returned pointer does not own the object; the tree does.
    OnActivationChanged(*raw, false);
    return raw;
}

namespace {
// Copies the fields of an object tree. References between objects of the copied tree are
// remapped into the copy; references outside it stay as they were. Fields are assigned
// directly; a component whose field list depends on its values goes through its scene form.
struct TreeCopier {
    Runtime& runtime;
    CopyContext copy;
    std::vector<std::pair<const Component*, Component*>> pairs;

    // origin: the file the copied tree was read from, named by the errors of its copies.
    TreeCopier(Runtime& rt, const std::string& origin) : runtime(rt) {
        copy.json.runtime = &rt;
        copy.json.file = origin;
        copy.json.copying = true;
        // Turns an object reference into a token that resolve below can read back. The first
        // reference becomes "@copy:0", and resolve cuts off the six-character prefix and looks up
        // entry 0 of copy.named. Both lambdas capture this, so a TreeCopier must not be copied or
        // moved.
        copy.json.name = [this](const GameObject* o) -> std::string {
            copy.named.emplace_back(copy.Map(const_cast<GameObject*>(o)));
            return "@copy:" + std::to_string(copy.named.size() - 1);
        };
        copy.json.resolve = [this](const std::string& ref) -> GameObject* {
            if (ref.rfind("@copy:", 0) != 0) return nullptr;
            size_t i = std::stoul(ref.substr(6));
            return i < copy.named.size() ? copy.named[i].Get() : nullptr;
        };
    }

    void CopyFields() {
        std::vector<FieldVisitor::FieldRef> fields;
        for (auto& [src, dst] : pairs) {
            fields.clear();
            // The first visit records the fields of the source, and the second walks the target
            // and assigns them in the same order. When the two do not match up completely,
            // CopyThroughJson takes over.
            FieldVisitor collect(fields, copy);
            const_cast<Component*>(src)->Fields(collect);
            // Caught for each component separately, so one that fails is logged and the others are
            // still copied. The failed copy stays in the tree with whatever fields it had
            // received.
            try {
                FieldVisitor put(fields, copy, FieldVisitor::Mode::Copy);
                dst->Fields(put);
                if (!put.CopiedAll()) CopyThroughJson(*src, *dst);
            } catch (const LoadError& e) {
                const GameObject* from = src->gameObject();
                runtime.log().Error(std::string("Instantiate: copying ") + src->TypeName() + " of \"" +
                                    (from ? from->Path() : std::string("?")) + "\": " + e.what());
            }
        }
    }

    void CopyThroughJson(const Component& src, Component& dst) {
        // Writing names references through copy.json and reading resolves them through it, so both
        // visitors must share that context. The component name and path set in between describe
        // the target to the reader.
        Json j = Json::object();
        FieldVisitor w(FieldVisitor::Mode::Write, j, copy.json);
        const_cast<Component&>(src).Fields(w);
        copy.json.component = dst.TypeName();
        copy.json.objectPath = dst.gameObject()->Path();
        FieldVisitor r(j, copy.json);
        dst.Fields(r);
    }
};
}  // namespace

std::unique_ptr<GameObject> Runtime::DetachObject(GameObject& object) {
    // The tree order changes, and what is detached may be freed.
    if (SubtreeMayBeListed(object)) callListsDirty_ = true;
    // An object with neither parent nor scene is already detached, and the result is null.
    std::vector<std::unique_ptr<GameObject>>* list = nullptr;
    if (object.parent_)
        list = &object.parent_->children_;
    else if (object.scene_)
        list = &object.scene_->roots;
    if (!list) return nullptr;
    for (auto it = list->begin(); it != list->end(); ++it)
        if (it->get() == &object) {
            // Ownership passes to the caller, and dropping the result frees the tree. parent_ and
            // scene_ keep their old values, so a caller that puts the object elsewhere must set
            // them itself.
            std::unique_ptr<GameObject> out = std::move(*it);
            list->erase(it);
            return out;
        }
    return nullptr;
}

std::unique_ptr<GameObject> Runtime::CopyTree(const GameObject& original) {
    std::vector<std::unique_ptr<GameObject>> copies = CopyTrees({&original});
    return std::move(copies.front());
}

// Originals copied in one call share one map, so references from one tree to another lead to the
// copies. Copied by separate calls, they would still point at the originals.
std::vector<std::unique_ptr<GameObject>> Runtime::CopyTrees(const std::vector<const GameObject*>& originals) {
    // Built detached, outside every scene, so no callback runs before every field is in place.
    TreeCopier copier(*this, originals.empty() ? std::string() : OriginFile(*originals.front()));
    std::function<std::unique_ptr<GameObject>(const GameObject&, GameObject*)> copy =
        [&](const GameObject& src, GameObject* dstParent) -> std::unique_ptr<GameObject> {
        auto dst = std::make_unique<GameObject>(*this, src.name());
        GameObject* raw = dst.get();
        raw->SetTag(src.tag());
        raw->layer_ = src.layer();
        // Assigned directly, so no activation starts while the tree is unfinished.
        raw->activeSelf_ = src.activeSelf();
        raw->transform_.localPosition_ = src.transform().localPosition();
        raw->transform_.localEuler_ = src.transform().localEulerAngles();
        raw->transform_.localScale_ = src.transform().localScale();
        raw->parent_ = dstParent;
        copier.copy.map[&src] = raw;
        for (auto& c : src.components()) {
            if (c->IsDestroyed()) continue;
            const ComponentInfo* info = ComponentRegistry::Get().Find(c->TypeName());
            // A component whose type is not registered is left out of the copy without a message.
            if (!info) continue;
            auto cc = info->create();
            cc->owner_ = raw;
            cc->enabled_ = c->enabled();
            copier.pairs.emplace_back(c.get(), cc.get());
            raw->KeepComponent(std::move(cc));
        }
        for (auto& ch : src.children())
            if (!ch->IsDestroyed()) raw->children_.push_back(copy(*ch, raw));
        return dst;
    };
    std::vector<std::unique_ptr<GameObject>> roots;
    roots.reserve(originals.size());
    for (const GameObject* o : originals) roots.push_back(copy(*o, nullptr));
    // Must wait until every tree exists: a field may refer to an object that comes later in the
    // walk or in another tree, which has no copy to map to before then.
    copier.CopyFields();
    return roots;
}

// Only links the tree in and wakes nothing, so the caller must follow with OnActivationChanged.
// That gap lets Instantiate set the pose first. A null scene means the active one.
GameObject* Runtime::Attach(std::unique_ptr<GameObject> root, GameObject* parent, Scene* scene) {
    if (SubtreeMayBeListed(*root)) callListsDirty_ = true;
    GameObject* raw = root.get();
    if (parent) {
        raw->parent_ = parent;
        parent->children_.push_back(std::move(root));
    } else {
        raw->parent_ = nullptr;
        raw->scene_ = scene ? scene : active_.get();
        raw->scene_->roots.push_back(std::move(root));
    }
    raw->transform_.Touch();
    return raw;
}

GameObject* Runtime::Instantiate(const GameObject& original, GameObject* parent) {
    GameObject* raw = Attach(CopyTree(original), parent, nullptr);
    OnActivationChanged(*raw, false);
    return raw;
}

GameObject* Runtime::Instantiate(const GameObject& original, Vec3 position, float rotationZ,
                                 GameObject* parent) {
    // Placed before it wakes, so its Awake sees the final pose.
    GameObject* raw = Attach(CopyTree(original), parent, nullptr);
    raw->transform().SetPosition(position);
    raw->transform().SetRotationZ(rotationZ);
    OnActivationChanged(*raw, false);
    return raw;
}

void Runtime::Destroy(GameObject* object) {
    if (!object || object->destroyPending_ || object->destroyed_) return;
    // Keeps the object in the queue only once, however often Destroy is called. Its components are
    // still called in the remaining phases, because Callable looks at the component's own pending
    // flag and not at its owner's.
    object->destroyPending_ = true;
    destroyQueue_.push_back(object);
}

void Runtime::Destroy(Component* component) {
    if (!component || component->destroyPending_ || component->destroyed_) return;
    // Unlike a queued object, a queued component stops getting frame callbacks at once: Callable
    // rejects it, and the raised count makes the running pass ask.
    component->destroyPending_ = true;
    ++switchOffs_;
    if (MayBeListed(*component)) callListsDirty_ = true;
    componentDestroyQueue_.push_back(component);
}

// Works in stages over the whole subtree: every OnDisable, then every OnDestroy, and only then is
// anything marked dead. An OnDestroy can thus still reach the rest of its tree. Nothing is freed
// here; the caller releases the memory afterwards.
void Runtime::TearDownObject(GameObject& object) {
    if (SubtreeMayBeListed(object)) callListsDirty_ = true;  // what it frees must leave the lists
    if (object.activeInHierarchy_) Deactivate(object);
    PreOrder(object, [&](GameObject& o) {
        for (auto& c : o.components_) {
            routines_.StopAll(*c);
            // A component that never had its Awake gets no OnDestroy. The flag is set before the
            // call, so the callback cannot be run twice.
            if (c->awoken_ && !c->destroyed_) {
                c->destroyed_ = true;
                c->OnDestroy();
            }
            c->destroyed_ = true;
        }
    });
    ++releases_;
    PreOrder(object, [&](GameObject& o) {
        // Modules are told while the object and its components still count as alive, so they can
        // look at them while dropping what they hold.
        ForEachModule(Module::kObjectDestroyed, [&](Module& m) { m.OnObjectDestroyed(o); });
        o.destroyed_ = true;
        o.life_->alive = false;
        log_.ForgetOwner(&o);
        for (auto& c : o.components_) {
            c->life_->alive = false;
            log_.ForgetOwner(c.get());
        }
    });
    routines_.NoteOwnersGone();
}

void Runtime::FlushDestroyed() {
    if (destroyQueue_.empty() && componentDestroyQueue_.empty()) return;
    // Destroying may queue more (OnDestroy handlers); loop until quiet.
    for (int guard = 0; guard < 16 && (!destroyQueue_.empty() || !componentDestroyQueue_.empty()); ++guard) {
        // The queues are copied into handles and cleared, so callbacks can queue more while this
        // round runs. Handles also cover overlaps: if a parent and its child are both queued and
        // the parent goes first, the child's handle comes back null and it is skipped.
        ScratchLists<Handle<Component>>::Lease comps(componentLists_);
        for (Component* c : componentDestroyQueue_) comps->emplace_back(c);
        ScratchLists<Handle<GameObject>>::Lease objs(handleLists_);
        for (GameObject* o : destroyQueue_) objs->emplace_back(o);
        componentDestroyQueue_.clear();
        destroyQueue_.clear();
        for (auto& h : *comps) {
            Component* c = h.Get();
            if (!c) continue;
            GameObject* owner = c->owner_;
            if (MayBeListed(*c)) callListsDirty_ = true;  // about to be freed
            routines_.StopAll(*c);
            // OnDisable comes before OnDestroy, in the same order as in TearDownObject.
            if (c->enableDelivered_) DeliverDisable(*c);
            if (c->awoken_) c->OnDestroy();
            c->destroyed_ = true;
            ++releases_;
            c->life_->alive = false;
            routines_.NoteOwnersGone();
            log_.ForgetOwner(c);
            auto& list = owner->components_;
            for (auto it = list.begin(); it != list.end(); ++it)
                if (it->get() == c) {
                    // Moved out before the erase, so the component's destructor runs when the
                    // owner's list is already whole again.
                    std::unique_ptr<Component> dead = std::move(*it);
                    list.erase(it);
                    break;
                }
        }
        for (auto& h : *objs) {
            GameObject* o = h.Get();
            if (!o) continue;
            TearDownObject(*o);
            // Frees the tree at the end of each turn, after TearDownObject has marked it dead and
            // taken it out of the call lists.
            std::unique_ptr<GameObject> dead = DetachObject(*o);
        }
    }
}

void Runtime::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    if (object->parent_) {
        log_.Warning("DontDestroyOnLoad only works for root objects; \"" + object->Path() + "\" is a child");
        return;
    }
    if (object->scene_ == persistent_.get()) return;
    // Both scenes are live, so moving a root from the active scene leaves it active and no
    // callbacks are needed. Its place in the call order does change, and DetachObject marks the
    // lists for that.
    std::unique_ptr<GameObject> self = DetachObject(*object);
    if (!self) return;
    object->scene_ = persistent_.get();
    persistent_->roots.push_back(std::move(self));
}

// --- lookups ------------------------------------------------------------------------------

void Runtime::ForEachActiveObject(const std::function<void(GameObject&)>& f) const {
    std::function<void(GameObject&)> visit = [&](GameObject& o) {
        if (!o.activeInHierarchy()) return;
        f(o);
        for (size_t i = 0; i < o.childCount(); ++i) visit(*o.GetChild(i));
    };
    // Roots and children are reached by index, so f may append objects during the walk. The order,
    // active scene first and then persistent, is the one SceneRank and WalkOrderBefore reproduce.
    for (Scene* s : {active_.get(), persistent_.get()})
        for (size_t i = 0; i < s->roots.size(); ++i) visit(*s->roots[i]);
}

// Also visits inactive objects, unlike ForEachActiveObject. Both leave the templates out.
void Runtime::ForEachObject(const std::function<void(GameObject&)>& f) const {
    for (Scene* s : {active_.get(), persistent_.get()})
        for (size_t i = 0; i < s->roots.size(); ++i) PreOrder(*s->roots[i], f);
}

GameObject* Runtime::FirstWithTag(GameObject& o, std::string_view tag) {
    if (!o.activeInHierarchy() || o.destroyed_) return nullptr;
    if (o.tag() == tag) return &o;
    for (size_t i = 0; i < o.childCount(); ++i)
        if (GameObject* found = FirstWithTag(*o.GetChild(i), tag)) return found;
    return nullptr;
}

// Untagged objects are kept out of the index, so FindWithTag has to walk the trees for that tag.
// An entry is removed together with its last holder.
void Runtime::IndexTag(GameObject& o, std::string_view oldTag, std::string_view newTag) {
    if (oldTag == newTag) return;
    if (oldTag != kUntagged)
        if (auto it = tagIndex_.find(oldTag); it != tagIndex_.end()) {
            std::erase(it->second, &o);
            if (it->second.empty()) tagIndex_.erase(it);
        }
    if (newTag != kUntagged) {
        auto it = tagIndex_.find(newTag);
        if (it == tagIndex_.end())
            it = tagIndex_.emplace(std::string(newTag), std::vector<GameObject*>{}).first;
        it->second.push_back(&o);
    }
}

int Runtime::SceneRank(const GameObject& root) const {
    // Expects a root. Rank 2 covers whatever lookups must not find, such as templates, scenes
    // still being staged and detached trees.
    return root.scene_ == active_.get() ? 0 : root.scene_ == persistent_.get() ? 1 : 2;
}

// Tells which object a pre-order walk meets first without walking the trees. It lifts the deeper
// one to equal depth, then both until they share a parent. For a = R/A/C and b = R/B, C is lifted
// to A, and the order of A and B among R's children decides.
bool Runtime::WalkOrderBefore(const GameObject& a, const GameObject& b) const {
    auto depth = [](const GameObject* o) {
        int d = 0;
        for (; o->parent_; o = o->parent_) ++d;
        return d;
    };
    const GameObject* x = &a;
    const GameObject* y = &b;
    int dx = depth(x), dy = depth(y);
    for (; dx > dy; --dx) x = x->parent_;
    for (; dy > dx; --dy) y = y->parent_;
    // If a is the ancestor, x never moved and the result is true; if b is, x was lifted onto it
    // and the result is false. An object does not come before itself.
    if (x == y) return x == &a && &a != &b;  // one holds the other: the ancestor comes first
    // Also ends at two different roots, since both their parents are null.
    while (x->parent_ != y->parent_) {
        x = x->parent_;
        y = y->parent_;
    }
    // Siblings under one parent, or two roots.
    const std::vector<std::unique_ptr<GameObject>>* list = nullptr;
    if (x->parent_) {
        list = &x->parent_->children_;
    } else {
        const int rx = SceneRank(*x), ry = SceneRank(*y);
        if (rx != ry) return rx < ry;
        if (!x->scene_) return false;
        list = &x->scene_->roots;
    }
    for (const auto& o : *list) {
        if (o.get() == x) return true;
        if (o.get() == y) return false;
    }
    return false;
}

GameObject* Runtime::FindWithTag(std::string_view tag) const {
    if (tag != kUntagged) {
        auto it = tagIndex_.find(tag);
        if (it == tagIndex_.end()) return nullptr;
        // The walk below finds the first active holder that is not destroyed, in walk order.
        GameObject* best = nullptr;
        // Holders are stored in the order they were tagged, not in tree order, so each candidate
        // is compared with the best so far.
        for (GameObject* o : it->second) {
            if (!o->activeInHierarchy_ || o->destroyed_) continue;
            GameObject* root = o;
            while (root->parent_) root = root->parent_;
            if (SceneRank(*root) > 1) continue;
            if (!best || WalkOrderBefore(*o, *best)) best = o;
        }
        return best;
    }
    for (Scene* s : {active_.get(), persistent_.get()})
        for (size_t i = 0; i < s->roots.size(); ++i)
            if (GameObject* found = FirstWithTag(*s->roots[i], tag)) return found;
    return nullptr;
}

std::vector<GameObject*> Runtime::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    ForEachActiveObject([&](GameObject& o) {
        if (o.tag() == tag) out.push_back(&o);
    });
    return out;
}

GameObject* Runtime::Find(const std::string& name) const {
    GameObject* found = nullptr;
    ForEachActiveObject([&](GameObject& o) {
        // The walk cannot be stopped early, so the test of found keeps the first match in walk
        // order.
        if (!found && o.name() == name) found = &o;
    });
    return found;
}

// --- application --------------------------------------------------------------------------

void Runtime::SetPaused(bool paused) {
    // Components are gathered as handles first because a callback may create or destroy objects.
    // Those that are gone or switched off by the time their turn comes are skipped.
    std::vector<Handle<Component>> all;
    ForEachActiveObject([&](GameObject& o) {
        for (auto& c : o.components()) all.emplace_back(c.get());
    });
    for (auto& h : all)
        if (Component* c = h.Get(); c && c->isActiveAndEnabled()) c->OnApplicationPause(paused);
    // Saved after the callbacks, so preferences they wrote are included.
    if (paused) prefs_.Save();
}

void Runtime::Quit() {
    // Only the first call has an effect. It sets the flag and tells the components, but Frame does
    // not look at the flag and can still be called.
    if (quitRequested_) return;
    quitRequested_ = true;
    std::vector<Handle<Component>> all;
    ForEachActiveObject([&](GameObject& o) {
        for (auto& c : o.components()) all.emplace_back(c.get());
    });
    for (auto& h : all)
        if (Component* c = h.Get(); c && c->isActiveAndEnabled()) c->OnApplicationQuit();
    prefs_.Save();
}

int Runtime::LayerFromName(const std::string& name) const {
    for (size_t i = 0; i < layerNames_.size(); ++i)
        if (layerNames_[i] == name) return static_cast<int>(i);
    return -1;
}

std::string Runtime::LayerName(int layer) const {
    // An unknown number gives an empty string, as an unknown name gives -1 in LayerFromName.
    return layer >= 0 && static_cast<size_t>(layer) < layerNames_.size() ? layerNames_[layer] : std::string();
}

// --- scenes -------------------------------------------------------------------------------

const std::string& Runtime::ActiveSceneName() const {
    return active_->name;
}

bool Runtime::SceneExists(const std::string& name) const {
    if (!IsSafeSceneName(name)) return false;
    // With an error code passed in, a missing or unreadable directory gives false instead of an
    // exception.
    std::error_code ec;
    return fs::is_regular_file(fs::path(ScenesDir()) / (name + ".json"), ec);
}

bool Runtime::LoadScene(const std::string& name) {
    if (!SceneExists(name)) {
        log_.Error("Scene \"" + name + "\" cannot be loaded: there is no scene of that name in " +
                   ScenesDir());
        return false;
    }
    std::string file = (fs::path(ScenesDir()) / (name + ".json")).string();
    std::string text, error;
    if (!ReadTextFile(file, text, error)) {
        log_.Error("Scene \"" + name + "\" cannot be loaded: " + error);
        return false;
    }
    auto staged = BuildScene(name, file, text);
    if (!staged) return false;
    // True means built and staged, not yet active: Frame swaps it in near its end, so running
    // callbacks keep their scene. A second call before then replaces the first staged scene, while
    // a failed one leaves it in place.
    immediateLoad_ = std::move(staged);
    return true;
}

bool Runtime::LoadSceneFromText(const std::string& name, const std::string& text) {
    auto staged = BuildScene(name, name + ".json", text);
    if (!staged) return false;
    // Takes effect at once, unlike LoadScene: the objects of the old scene are already freed when
    // this returns.
    ActivateStaged(std::move(staged));
    return true;
}

std::shared_ptr<AsyncLoad> Runtime::LoadSceneAsync(const std::string& name) {
    if (!SceneExists(name)) {
        log_.Error("Scene \"" + name + "\" cannot be loaded: there is no scene of that name in " +
                   ScenesDir());
        return nullptr;
    }
    // Nothing is read yet. For a call during the Update of frame 10, frame 11 reads the file,
    // frame 12 builds the scene and, if activation is allowed, swaps it in at its end. The caller
    // and the queue share op.
    PendingLoad l;
    l.op = std::make_shared<AsyncLoad>();
    l.op->sceneName = name;
    loads_.push_back(std::move(l));
    return loads_.back().op;
}

void Runtime::AdvanceAsyncLoads() {
    for (auto& l : loads_) {
        // Each load moves one stage per call, which spreads reading and building over two frames.
        // Stage 0 is waiting to read, 1 to build, 2 to be activated, and 3 is finished.
        if (l.stage == 0) {
            std::string file = (fs::path(ScenesDir()) / (l.op->sceneName + ".json")).string();
            std::string error;
            if (!ReadTextFile(file, l.text, error)) {
                log_.Error("Scene \"" + l.op->sceneName + "\" cannot be loaded: " + error);
                l.op->failed = true;
                // Set on failure too, so code that waits for isDone does not wait forever; failed
                // tells the two outcomes apart.
                l.op->isDone = true;
                l.stage = 3;
                continue;
            }
            l.op->progress = 0.45f;
            l.stage = 1;
        } else if (l.stage == 1) {
            std::string file = (fs::path(ScenesDir()) / (l.op->sceneName + ".json")).string();
            l.staged = BuildScene(l.op->sceneName, file, l.text);
            l.text.clear();
            if (!l.staged) {
                l.op->failed = true;
                l.op->isDone = true;
                l.stage = 3;
                continue;
            }
            l.op->progress = 0.9f;
            l.stage = 2;
        }
    }
    std::erase_if(loads_, [](const PendingLoad& l) { return l.stage == 3; });
}

void Runtime::AddSceneLoadedListener(const Component& owner, SceneLoadedListener listener) {
    // The handle ties the listener to its owner; once the owner is gone, ActivateStaged drops the
    // entry.
    sceneLoaded_.emplace_back(Handle<Component>(const_cast<Component*>(&owner)), std::move(listener));
}

void Runtime::ActivateStaged(std::unique_ptr<Scene> staged) {
    ENGINE_ASSERT(staged && active_, "a scene change needs a staged scene and an active one to replace");
    callListsDirty_ = true;
    // The old scene goes first: its objects are disabled and destroyed before the new
    // scene's creation callbacks run. Long-lived objects stay.
    // The old scene stays the active one while it goes, so an object made by a dying
    // component's last callback lands in it and goes with it.
    Scene* old = active_.get();
    // An object created in the old scene from here on does not wake, but it still lands in its
    // roots, where the loop below finds and frees it.
    old->live = false;
    while (!old->roots.empty()) {
        GameObject* root = old->roots.front().get();
        TearDownObject(*root);
        std::unique_ptr<GameObject> dead = DetachObject(*root);
    }
    destroyQueue_.clear();
    componentDestroyQueue_.clear();
    active_ = std::move(staged);
    // Must be set before the roots are woken, because OnActivationChanged reads it as the parent
    // state of a root.
    active_->live = true;
    // Held as handles because the Awake of one root may destroy another before its turn.
    std::vector<Handle<GameObject>> roots;
    for (auto& r : active_->roots) roots.emplace_back(r.get());
    for (auto& h : roots)
        if (GameObject* r = h.Get(); r && r->activeSelf() && !r->activeInHierarchy())
            OnActivationChanged(*r, false);
    ForEachModule(Module::kSceneActivated, [&](Module& m) { m.OnSceneActivated(active_->name); });
    std::erase_if(sceneLoaded_, [](const auto& p) { return !p.first; });
    // Called from a copy, since a listener may register more listeners and so reallocate the
    // original. Owners are tested again because an earlier listener may have destroyed a later
    // one's owner.
    auto listeners = sceneLoaded_;
    for (auto& [owner, f] : listeners)
        if (owner) f(active_->name);
    // Tears down what the new scene's callbacks and the listeners destroyed, without leaving it
    // for the next frame.
    FlushDestroyed();
}

}  // namespace engine
