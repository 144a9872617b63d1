#pragma once
// Lets work that waits on a scene object or component hear the moment it is destroyed: a bound
// task gives up its wait, an owner-bound task source ends. Used on the UI thread only.
#include <functional>

namespace engine {

class Object;

namespace detail {
// Calls `fn` once when `target` is destroyed (at once when it already is). Returns an id for
// UnwatchDestroy.
int WatchDestroy(Object& target, std::function<void()> fn);
void UnwatchDestroy(int id);
// Destroy calls this for every object and component it destroys.
void NotifyDestroyed(const Object& target);
}  // namespace detail

}  // namespace engine
