#include "platform/headless/video_writer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <sys/stat.h>
#include <unistd.h>

#include <strings.h>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/headless/trace_file.h"

namespace {

// What each extension holds, and the encoder's quality settings: the night
// sky must not band and the glows must not smear (docs/headless.md says
// what was compared).
struct VideoKind {
  const char* extension;
  const char* muxer;
  const char* encoder;
  const char* codecName;
  const char* options;  // for the encoder, key=value:key=value
};
const VideoKind kKinds[] = {
    {".mp4", "mp4", "libx264", "H.264", "preset=medium:crf=18:x264-params=aq-mode=3"},
    {".webm", "webm", "libvpx-vp9", "VP9", "crf=20:b=0:deadline=good:cpu-used=4:row-mt=1"},
};

const VideoKind* KindOf(const std::string& path) {
  for (const VideoKind& kind : kKinds) {
    const std::size_t length = std::strlen(kind.extension);
    if (path.size() > length && strcasecmp(path.c_str() + path.size() - length, kind.extension) == 0) return &kind;
  }
  return nullptr;
}

// The kinds whose encoder this FFmpeg has, as ".mp4 (H.264) or .webm (VP9)".
std::string PossibleKinds(bool installedOnly) {
  std::string list;
  for (const VideoKind& kind : kKinds) {
    if (installedOnly && !avcodec_find_encoder_by_name(kind.encoder)) continue;
    if (!list.empty()) list += " or ";
    list += std::string(kind.extension) + " (" + kind.codecName + ")";
  }
  return list.empty() ? "none" : list;
}

int WritePacket(void* opaque, std::uint8_t* data, int size) {
  OutputFile& file = static_cast<VideoWriter*>(opaque)->file;
  if (!WriteOutput(file, data, static_cast<std::size_t>(size))) return AVERROR(file.error);
  return size;
}

// mp4 and webm go back to the start to finish their headers.
std::int64_t Seek(void* opaque, std::int64_t offset, int whence) {
  OutputFile& file = static_cast<VideoWriter*>(opaque)->file;
  if (whence & AVSEEK_SIZE) {
    struct stat st;
    return fstat(file.fd, &st) == 0 ? st.st_size : AVERROR(errno);
  }
  const off_t at = lseek(file.fd, offset, whence & ~AVSEEK_FORCE);
  return at < 0 ? AVERROR(errno) : at;
}

bool Failed(VideoWriter& v, int averror) {
  if (v.averror == 0 && v.file.error == 0) v.averror = averror;
  return false;
}

// Hands the encoder's finished packets to the file.
bool Drain(VideoWriter& v) {
  for (;;) {
    const int got = avcodec_receive_packet(v.codec, v.packet);
    if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return true;
    if (got < 0) return Failed(v, got);
    av_packet_rescale_ts(v.packet, v.codec->time_base, v.stream->time_base);
    v.packet->stream_index = v.stream->index;
    const int written = av_interleaved_write_frame(v.format, v.packet);
    if (written < 0) return Failed(v, written);
  }
}

// The video frames whose interval ends before tick (or at it, with
// inclusive), showing the latest saver frame.
bool Emit(VideoWriter& v, std::uint32_t tick, bool inclusive) {
  if (!v.havePicture) return true;
  const std::int64_t elapsed = static_cast<std::int64_t>(tick - v.startTick) * v.fps;  // in ms/fps
  while ((v.next + 1) * 1000 < elapsed || (inclusive && (v.next + 1) * 1000 == elapsed)) {
    v.picture->pts = v.next++;
    const int sent = avcodec_send_frame(v.codec, v.picture);
    if (sent < 0) return Failed(v, sent);
    if (!Drain(v)) return false;
  }
  return true;
}

void Release(VideoWriter& v) {
  if (v.format) v.format->pb = nullptr;
  avformat_free_context(v.format);
  v.format = nullptr;
  if (v.io) av_freep(&v.io->buffer);
  avio_context_free(&v.io);
  avcodec_free_context(&v.codec);
  av_frame_free(&v.picture);
  av_packet_free(&v.packet);
  sws_freeContext(v.convert);
  v.convert = nullptr;
}

// The one line for a failure: FFmpeg's reason, or the file's errno.
void SayFailure(const VideoWriter& v) {
  if (v.averror == 0) {
    CannotWrite(v.path, v.file.error ? v.file.error : EIO);
    return;
  }
  char reason[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(v.averror, reason, sizeof reason);
  CannotWriteBecause(v.path, reason);
}

bool Refuse(const std::string& path, const std::string& why) {
  CannotWriteBecause(path, why.c_str());
  return false;
}

// The encoder, its stream and the converter from the saver's RGB; false on failure.
bool SetUpEncoder(VideoWriter& v, const VideoKind& kind, const AVCodec* encoder) {
  v.stream = avformat_new_stream(v.format, nullptr);
  v.codec = avcodec_alloc_context3(encoder);
  v.picture = av_frame_alloc();
  v.packet = av_packet_alloc();
  if (!v.stream || !v.codec || !v.picture || !v.packet) return Failed(v, AVERROR(ENOMEM));
  AVCodecContext& c = *v.codec;
  c.width = v.width;
  c.height = v.height;
  c.pix_fmt = AV_PIX_FMT_YUV420P;
  c.time_base = AVRational{1, v.fps};
  c.framerate = AVRational{v.fps, 1};
  c.gop_size = 2 * v.fps;  // a key frame every two seconds, to seek in a review
  c.thread_count = 0;      // as many as the machine has
  // BT.709 in the limited range, what players assume for video, and said so.
  c.colorspace = AVCOL_SPC_BT709;
  c.color_primaries = AVCOL_PRI_BT709;
  c.color_trc = AVCOL_TRC_BT709;
  c.color_range = AVCOL_RANGE_MPEG;
  if (v.format->oformat->flags & AVFMT_GLOBALHEADER) c.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  AVDictionary* options = nullptr;
  av_dict_parse_string(&options, kind.options, "=", ":", 0);
  const int opened = avcodec_open2(&c, encoder, &options);
  av_dict_free(&options);
  if (opened < 0) return Failed(v, opened);
  const int copied = avcodec_parameters_from_context(v.stream->codecpar, &c);
  if (copied < 0) return Failed(v, copied);
  v.stream->time_base = c.time_base;
  v.stream->avg_frame_rate = c.framerate;

  v.picture->format = c.pix_fmt;
  v.picture->width = v.width;
  v.picture->height = v.height;
  const int buffer = av_frame_get_buffer(v.picture, 0);
  if (buffer < 0) return Failed(v, buffer);
  v.convert = sws_getContext(v.width, v.height, AV_PIX_FMT_RGB24, v.width, v.height, AV_PIX_FMT_YUV420P,
                             SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INP, nullptr, nullptr, nullptr);
  if (!v.convert) return Failed(v, AVERROR(ENOMEM));
  // Full-range RGB in, limited-range BT.709 out.
  sws_setColorspaceDetails(v.convert, sws_getCoefficients(SWS_CS_ITU709), 1, sws_getCoefficients(SWS_CS_ITU709), 0, 0,
                           1 << 16, 1 << 16);
  return true;
}

}  // namespace

std::string VideoNameError(const std::string& path) {
  if (KindOf(path)) return std::string();
  return "--video wants a name ending in " + PossibleKinds(false) + ", not '" + path + "'";
}

bool OpenVideo(VideoWriter& v, const std::string& path, int width, int height, int fps, std::uint32_t startTick) {
  // FFmpeg's own messages would be many lines; its codes are said in ours.
  av_log_set_level(AV_LOG_QUIET);
  v = VideoWriter{};
  v.path = path;
  v.width = width;
  v.height = height;
  v.fps = fps;
  v.startTick = startTick;
  const VideoKind* kind = KindOf(path);
  const AVCodec* encoder = kind ? avcodec_find_encoder_by_name(kind->encoder) : nullptr;
  if (!kind) return Refuse(path, "not a video name");
  if (!encoder)
    return Refuse(path, std::string("this FFmpeg has no ") + kind->codecName + " encoder (" + kind->encoder +
                            "); possible: " + PossibleKinds(true));
  if (width % 2 || height % 2)
    return Refuse(
        path, "a video needs an even width and height, not " + std::to_string(width) + "x" + std::to_string(height));
  const std::string target = ResolveLink(path);  // empty: a dangling link, written as a file
  struct stat st;
  // Both formats seek back to finish the file, and a device or a FIFO would
  // be written in place, half-finished on any failure.
  if (stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
    return Refuse(path, S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : "a video goes only to a regular file");
  if (!OpenOutput(v.file, target.empty() ? path : target)) {
    CannotWrite(path, v.file.error);
    return false;
  }
  // The temporary file's name is the muxer's too: moving the index to the
  // front reads the file back by name.
  bool ok = avformat_alloc_output_context2(&v.format, nullptr, kind->muxer, v.file.tempPath.c_str()) >= 0;
  if (!ok) Failed(v, AVERROR(ENOMEM));
  constexpr int kBuffer = 1 << 15;  // as FFmpeg writes files: a full disk is seen soon
  auto* buffer = ok ? static_cast<unsigned char*>(av_malloc(kBuffer)) : nullptr;
  v.io = buffer ? avio_alloc_context(buffer, kBuffer, 1, &v, nullptr, WritePacket, Seek) : nullptr;
  if (ok && !v.io) {
    av_free(buffer);
    ok = Failed(v, AVERROR(ENOMEM));
  }
  if (ok) {
    v.format->pb = v.io;
    v.format->flags |= AVFMT_FLAG_CUSTOM_IO;
    ok = SetUpEncoder(v, *kind, encoder);
  }
  if (ok) {
    AVDictionary* options = nullptr;
    // The index first, so that a browser starts playing before the end arrives.
    if (std::strcmp(kind->muxer, "mp4") == 0) av_dict_set(&options, "movflags", "+faststart", 0);
    const int header = avformat_write_header(v.format, &options);
    av_dict_free(&options);
    ok = header >= 0 || Failed(v, header);
  }
  if (ok) return true;
  SayFailure(v);
  Release(v);
  FailOutput(v.file, EIO);
  CloseOutput(v.file, false);
  return false;
}

bool AddVideoFrame(VideoWriter& v, const std::uint8_t* rgb, bool bottomUp, std::uint32_t tick) {
  if (v.averror != 0 || v.file.error != 0) return false;
  if (!Emit(v, tick, false)) return false;
  // The encoder may still hold the last picture; then it gets a copy.
  const int writable = av_frame_make_writable(v.picture);
  if (writable < 0) return Failed(v, writable);
  const int stride = v.width * 3;
  const std::uint8_t* first = bottomUp ? rgb + static_cast<long>(v.height - 1) * stride : rgb;
  const int strides[1] = {bottomUp ? -stride : stride};
  sws_scale(v.convert, &first, strides, 0, v.height, v.picture->data, v.picture->linesize);
  v.havePicture = true;
  return true;
}

void SayVideoFailed(const VideoWriter& v) { SayFailure(v); }

void RestartVideoClock(VideoWriter& v, std::uint32_t tick) { v.startTick = tick; }

bool CloseVideo(VideoWriter& v, std::uint32_t endTick, bool ok) {
  if (!v.format) return false;
  bool done = ok && v.averror == 0 && v.file.error == 0 && Emit(v, endTick, true);
  // A file without a frame is no video a player shows.
  if (done && v.next == 0) done = Failed(v, AVERROR_INVALIDDATA);
  if (done) {
    const int flushed = avcodec_send_frame(v.codec, nullptr);
    done = (flushed >= 0 || Failed(v, flushed)) && Drain(v);
  }
  if (done) {
    const int trailer = av_write_trailer(v.format);
    done = trailer >= 0 || Failed(v, trailer);
  }
  if (done) {
    avio_flush(v.io);
    done = v.io->error >= 0 || Failed(v, v.io->error);
  }
  Release(v);
  if (!done && v.file.error == 0) FailOutput(v.file, EIO);
  if (CloseOutput(v.file, false)) return true;
  if (ok) SayFailure(v);
  return false;
}
