#pragma once
// The single-instance rule of the long-lived managers (sound, music, lives, scene loader,
// level list, language, rating link). Every such manager calls ClaimSingleInstance first
// thing at its creation (Awake), after any step that every copy must take:
//
//   void HeartManager::Awake() {
//       if (!ClaimSingleInstance(*this, Instance)) return;  // a copy: already on its way out
//       ...creation work of the one live instance...
//   }
//
// A manager lives in the first scene that holds it and survives every later scene load;
// the copy that a later scene brings along removes itself, its whole object with every
// component on it and every object under it, and must then do nothing more. The slot is
// never cleared and nothing creates a manager on demand. Long-lived managers sit on root
// objects, since only a root object can survive scene loads.

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Runtime.h"

namespace fakeout {

// True when `self` now holds `slot` (stored, and its object marked to survive scene loads).
// False when another live instance holds it: `self`'s object is then destroyed (at the end
// of the frame, as every destruction) and the caller returns at once. The live instance's
// state is left alone. Calling it again on the holder itself just returns true.
template <class T>
bool ClaimSingleInstance(T& self, engine::Handle<T>& slot) {
    // An object already queued for destruction no longer counts as the live instance.
    T* holder = slot.Get();
    if (holder && holder != &self && !holder->IsDestroyed() && !holder->gameObject()->IsDestroyed()) {
        self.runtime().Destroy(self.gameObject());
        return false;
    }
    slot.Reset(&self);
    self.runtime().DontDestroyOnLoad(self.gameObject());
    return true;
}

}  // namespace fakeout
