// A screenshot of one KWin output, or of the whole workspace, for the
// tests: org.kde.KWin.ScreenShot2 on the session bus (which KWin lets any
// client use under KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1) writes the raw
// image into a pipe; this writes it as a PPM, as grim would, cursor
// included, in the output's own pixels (twice its size at scale 2).
//   kwin_screenshot PATH [OUTPUT]
#include <gio/gio.h>
#include <gio/gunixfdlist.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int kCallMs = 10000;
// QImage's formats that KWin hands out: 32 bits a pixel, blue first in memory.
constexpr guint kFormatRgb32 = 4, kFormatArgb32 = 5, kFormatArgb32Premultiplied = 6;

guint Unsigned(GVariant* results, const char* key) {
  GVariant* value = g_variant_lookup_value(results, key, nullptr);
  if (!value) return 0;
  guint number = g_variant_is_of_type(value, G_VARIANT_TYPE_UINT32)  ? g_variant_get_uint32(value)
                 : g_variant_is_of_type(value, G_VARIANT_TYPE_INT32) ? static_cast<guint>(g_variant_get_int32(value))
                                                                     : 0;
  g_variant_unref(value);
  return number;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  GError* error = nullptr;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (!bus) {
    std::fprintf(stderr, "kwin_screenshot: %s\n", error->message);
    return 1;
  }
  int fds[2];
  if (pipe(fds) != 0) return 1;
  GUnixFDList* list = g_unix_fd_list_new_from_array(&fds[1], 1);  // takes the write end
  GVariantBuilder options;
  g_variant_builder_init(&options, G_VARIANT_TYPE("a{sv}"));
  g_variant_builder_add(&options, "{sv}", "include-cursor", g_variant_new_boolean(TRUE));
  g_variant_builder_add(&options, "{sv}", "native-resolution", g_variant_new_boolean(TRUE));
  GVariant* args = argc > 2 ? g_variant_new("(sa{sv}h)", argv[2], &options, 0) : g_variant_new("(a{sv}h)", &options, 0);
  GVariant* reply = g_dbus_connection_call_with_unix_fd_list_sync(
      bus, "org.kde.KWin", "/org/kde/KWin/ScreenShot2", "org.kde.KWin.ScreenShot2",
      argc > 2 ? "CaptureScreen" : "CaptureWorkspace", args, G_VARIANT_TYPE("(a{sv})"), G_DBUS_CALL_FLAGS_NONE, kCallMs,
      list, nullptr, nullptr, &error);
  g_object_unref(list);
  if (!reply) {
    std::fprintf(stderr, "kwin_screenshot: %s\n", error->message);
    return 1;
  }
  GVariant* results = g_variant_get_child_value(reply, 0);
  const guint width = Unsigned(results, "width"), height = Unsigned(results, "height");
  const guint stride = Unsigned(results, "stride"), format = Unsigned(results, "format");
  if (format != kFormatRgb32 && format != kFormatArgb32 && format != kFormatArgb32Premultiplied) {
    std::fprintf(stderr, "kwin_screenshot: image format %u\n", format);
    return 1;
  }
  std::vector<unsigned char> raw(static_cast<std::size_t>(stride) * height);
  std::size_t got = 0;
  while (got < raw.size()) {
    const ssize_t n = read(fds[0], raw.data() + got, raw.size() - got);
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  if (got < raw.size() || width * 4 > stride) {
    std::fprintf(stderr, "kwin_screenshot: %zu of %zu bytes\n", got, raw.size());
    return 1;
  }
  FILE* out = std::fopen(argv[1], "wb");
  if (!out) return 1;
  std::fprintf(out, "P6\n%u %u\n255\n", width, height);
  for (guint y = 0; y < height; ++y)
    for (guint x = 0; x < width; ++x) {
      const unsigned char* p = &raw[static_cast<std::size_t>(y) * stride + x * 4];
      const unsigned char rgb[3] = {p[2], p[1], p[0]};
      std::fwrite(rgb, 1, 3, out);
    }
  return std::fclose(out) == 0 ? 0 : 1;
}
