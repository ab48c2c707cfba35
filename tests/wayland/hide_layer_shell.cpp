// Loaded into korvella-wayland with LD_PRELOAD, hides the layer shell from
// it: a compositor like sway, whose windows are not all full screen as
// cage's are, then shows whether the saver asks for full screen itself.
#include <dlfcn.h>
#include <wayland-client.h>

#include <cstring>

namespace {

struct Forward {
  const wl_registry_listener* listener;
  void* data;
};

void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
  const Forward* to = static_cast<Forward*>(data);
  if (std::strcmp(interface, "zwlr_layer_shell_v1") != 0)
    to->listener->global(to->data, registry, name, interface, version);
}

void OnGlobalRemove(void* data, wl_registry* registry, uint32_t name) {
  const Forward* to = static_cast<Forward*>(data);
  to->listener->global_remove(to->data, registry, name);
}

const wl_registry_listener kFiltered = {OnGlobal, OnGlobalRemove};

}  // namespace

// wl_registry_add_listener is an inline call of this.
extern "C" int wl_proxy_add_listener(wl_proxy* proxy, void (**implementation)(void), void* data) {
  using Real = int (*)(wl_proxy*, void (**)(void), void*);
  static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "wl_proxy_add_listener"));
  if (std::strcmp(wl_proxy_get_class(proxy), wl_registry_interface.name) != 0) return real(proxy, implementation, data);
  // One a registry, for the life of the program.
  Forward* to = new Forward{reinterpret_cast<const wl_registry_listener*>(implementation), data};
  return real(proxy, reinterpret_cast<void (**)(void)>(const_cast<wl_registry_listener*>(&kFiltered)), to);
}
