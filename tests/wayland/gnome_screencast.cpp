// A screenshot of a mutter or gnome-shell session's monitor (by its
// connector, Meta-1; the primary one without) for the tests, which neither
// compositor offers to any client: a screen cast of that monitor through
// the ScreenCast D-Bus API on the session bus, of which one frame is read
// from its PipeWire stream (the test's own pipewire and wireplumber link
// the two) and written as a PPM, as grim would, cursor included.
//   gnome_screencast PATH [CONNECTOR]
#include <gio/gio.h>
#include <pipewire/pipewire.h>
#include <spa/param/buffers.h>
#include <spa/param/video/format-utils.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kService = "org.gnome.Mutter.ScreenCast";
constexpr int kCallMs = 10000;
constexpr int kFrameSeconds = 4;  // each wait: the stream, then its frame
constexpr guint32 kCursorEmbedded = 1;

GDBusConnection* bus = nullptr;

GVariant* Call(const char* path, const char* interface, const char* method, GVariant* args) {
  GError* error = nullptr;
  GVariant* reply = g_dbus_connection_call_sync(bus, kService, path, interface, method, args, nullptr,
                                                G_DBUS_CALL_FLAGS_NONE, kCallMs, nullptr, &error);
  if (!reply) {
    std::fprintf(stderr, "gnome_screencast: %s: %s\n", method, error->message);
    g_error_free(error);
  }
  return reply;
}

void OnStreamAdded(GDBusConnection*, const char*, const char*, const char*, const char*, GVariant* args,
                   gpointer node) {
  g_variant_get(args, "(u)", static_cast<guint32*>(node));
}

gboolean OnTimeout(gpointer expired) {
  *static_cast<bool*>(expired) = true;
  return G_SOURCE_REMOVE;
}

// Starts a cast of the monitor ("": the primary one); its PipeWire node, or 0.
guint32 StartCast(const char* connector, const char** session) {
  GVariantBuilder none;
  g_variant_builder_init(&none, G_VARIANT_TYPE("a{sv}"));
  GVariant* reply = Call("/org/gnome/Mutter/ScreenCast", kService, "CreateSession", g_variant_new("(a{sv})", &none));
  if (!reply) return 0;
  g_variant_get(reply, "(o)", session);
  GVariantBuilder options;
  g_variant_builder_init(&options, G_VARIANT_TYPE("a{sv}"));
  g_variant_builder_add(&options, "{sv}", "cursor-mode", g_variant_new_uint32(kCursorEmbedded));
  reply = Call(*session, "org.gnome.Mutter.ScreenCast.Session", "RecordMonitor",
               g_variant_new("(sa{sv})", connector, &options));
  if (!reply) return 0;
  const char* stream = nullptr;
  g_variant_get(reply, "(o)", &stream);
  guint32 node = 0;
  g_dbus_connection_signal_subscribe(bus, kService, "org.gnome.Mutter.ScreenCast.Stream", "PipeWireStreamAdded", stream,
                                     nullptr, G_DBUS_SIGNAL_FLAGS_NONE, OnStreamAdded, &node, nullptr);
  if (!Call(*session, "org.gnome.Mutter.ScreenCast.Session", "Start", nullptr)) return 0;
  bool expired = false;
  g_timeout_add_seconds(kFrameSeconds, OnTimeout, &expired);
  while (node == 0 && !expired) g_main_context_iteration(nullptr, TRUE);
  if (node == 0) std::fputs("gnome_screencast: the cast has no PipeWire stream\n", stderr);
  return node;
}

struct Capture {
  pw_main_loop* loop = nullptr;
  pw_stream* stream = nullptr;
  spa_video_info_raw format = {};
  bool haveFormat = false;
  const char* path = nullptr;
  int status = 1;
};

void OnParamChanged(void* data, uint32_t id, const spa_pod* param) {
  Capture& c = *static_cast<Capture*>(data);
  if (!param || id != SPA_PARAM_Format) return;
  uint32_t mediaType = 0, mediaSubtype = 0;
  if (spa_format_parse(param, &mediaType, &mediaSubtype) < 0 || mediaType != SPA_MEDIA_TYPE_video ||
      mediaSubtype != SPA_MEDIA_SUBTYPE_raw || spa_format_video_raw_parse(param, &c.format) < 0)
    return;
  c.haveFormat = true;
  // Buffers this process can read: no DMA-BUFs.
  uint8_t storage[256];
  spa_pod_builder builder = SPA_POD_BUILDER_INIT(storage, sizeof storage);
  const spa_pod* params[1] = {static_cast<const spa_pod*>(
      spa_pod_builder_add_object(&builder, SPA_TYPE_OBJECT_ParamBuffers, SPA_PARAM_Buffers, SPA_PARAM_BUFFERS_dataType,
                                 SPA_POD_Int((1 << SPA_DATA_MemFd) | (1 << SPA_DATA_MemPtr))))};
  pw_stream_update_params(c.stream, params, 1);
}

bool WritePpm(const Capture& c, const spa_data& d) {
  const uint32_t width = c.format.size.width, height = c.format.size.height;
  const uint32_t stride = d.chunk->stride > 0 ? static_cast<uint32_t>(d.chunk->stride) : width * 4;
  if (!d.data || static_cast<uint64_t>(stride) * height > d.maxsize || width * 4 > stride) return false;
  const bool blueFirst = c.format.format == SPA_VIDEO_FORMAT_BGRx || c.format.format == SPA_VIDEO_FORMAT_BGRA;
  FILE* out = std::fopen(c.path, "wb");
  if (!out) return false;
  std::fprintf(out, "P6\n%u %u\n255\n", width, height);
  const auto* pixels = static_cast<const unsigned char*>(d.data) + d.chunk->offset;
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x) {
      const unsigned char* p = pixels + static_cast<std::size_t>(y) * stride + x * 4;
      const unsigned char rgb[3] = {p[blueFirst ? 2 : 0], p[1], p[blueFirst ? 0 : 2]};
      std::fwrite(rgb, 1, 3, out);
    }
  return std::fclose(out) == 0;
}

// The first frame with pixels in it ends the capture (some carry only the
// cursor's or damage's news).
void OnProcess(void* data) {
  Capture& c = *static_cast<Capture*>(data);
  pw_buffer* buffer = pw_stream_dequeue_buffer(c.stream);
  if (!buffer) return;
  const spa_data& d = buffer->buffer->datas[0];
  if (c.haveFormat && c.status != 0 && d.chunk->size > 0 && !(d.chunk->flags & SPA_CHUNK_FLAG_CORRUPTED)) {
    c.status = WritePpm(c, d) ? 0 : 1;
    pw_main_loop_quit(c.loop);
  }
  pw_stream_queue_buffer(c.stream, buffer);
}

void OnTimer(void* data, uint64_t) {
  std::fputs("gnome_screencast: no frame came\n", stderr);
  pw_main_loop_quit(static_cast<Capture*>(data)->loop);
}

int ReadFrame(guint32 node, const char* path) {
  pw_init(nullptr, nullptr);
  Capture c;
  c.path = path;
  c.loop = pw_main_loop_new(nullptr);
  pw_context* context = pw_context_new(pw_main_loop_get_loop(c.loop), nullptr, 0);
  pw_core* core = context ? pw_context_connect(context, nullptr, 0) : nullptr;
  if (!core) {
    std::fputs("gnome_screencast: no PipeWire daemon\n", stderr);
    return 1;
  }
  c.stream = pw_stream_new(core, "korvella-test-shot",
                           pw_properties_new(PW_KEY_MEDIA_TYPE, "Video", PW_KEY_MEDIA_CATEGORY, "Capture",
                                             PW_KEY_MEDIA_ROLE, "Screen", nullptr));
  pw_stream_events events = {};
  events.version = PW_VERSION_STREAM_EVENTS;
  events.param_changed = OnParamChanged;
  events.process = OnProcess;
  spa_hook listener = {};
  pw_stream_add_listener(c.stream, &listener, &events, &c);

  spa_rectangle size = SPA_RECTANGLE(1024, 768), minSize = SPA_RECTANGLE(1, 1), maxSize = SPA_RECTANGLE(8192, 8192);
  spa_fraction rate = SPA_FRACTION(30, 1), minRate = SPA_FRACTION(0, 1), maxRate = SPA_FRACTION(1000, 1);
  uint8_t storage[1024];
  spa_pod_builder builder = SPA_POD_BUILDER_INIT(storage, sizeof storage);
  const spa_pod* params[1] = {static_cast<const spa_pod*>(spa_pod_builder_add_object(
      &builder, SPA_TYPE_OBJECT_Format, SPA_PARAM_EnumFormat, SPA_FORMAT_mediaType, SPA_POD_Id(SPA_MEDIA_TYPE_video),
      SPA_FORMAT_mediaSubtype, SPA_POD_Id(SPA_MEDIA_SUBTYPE_raw), SPA_FORMAT_VIDEO_format,
      SPA_POD_CHOICE_ENUM_Id(5, SPA_VIDEO_FORMAT_BGRx, SPA_VIDEO_FORMAT_BGRx, SPA_VIDEO_FORMAT_BGRA,
                             SPA_VIDEO_FORMAT_RGBx, SPA_VIDEO_FORMAT_RGBA),
      SPA_FORMAT_VIDEO_size, SPA_POD_CHOICE_RANGE_Rectangle(&size, &minSize, &maxSize), SPA_FORMAT_VIDEO_framerate,
      SPA_POD_CHOICE_RANGE_Fraction(&rate, &minRate, &maxRate)))};
  pw_stream_connect(c.stream, PW_DIRECTION_INPUT, node,
                    static_cast<pw_stream_flags>(PW_STREAM_FLAG_AUTOCONNECT | PW_STREAM_FLAG_MAP_BUFFERS), params, 1);

  spa_source* timer = pw_loop_add_timer(pw_main_loop_get_loop(c.loop), OnTimer, &c);
  timespec timeout = {kFrameSeconds, 0};
  pw_loop_update_timer(pw_main_loop_get_loop(c.loop), timer, &timeout, nullptr, false);
  pw_main_loop_run(c.loop);
  pw_stream_destroy(c.stream);
  pw_core_disconnect(core);
  pw_context_destroy(context);
  pw_main_loop_destroy(c.loop);
  return c.status;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  GError* error = nullptr;
  bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (!bus) {
    std::fprintf(stderr, "gnome_screencast: no session bus: %s\n", error->message);
    return 1;
  }
  const char* session = nullptr;
  const guint32 node = StartCast(argc > 2 ? argv[2] : "", &session);
  const int status = node == 0 ? 1 : ReadFrame(node, argv[1]);
  if (session)
    if (GVariant* reply = Call(session, "org.gnome.Mutter.ScreenCast.Session", "Stop", nullptr)) g_variant_unref(reply);
  return status;
}
