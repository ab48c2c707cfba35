#include "gl/video_decode.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include <cmath>

namespace {

// The picture as RGB, converted back with the matrix and range the stream
// is tagged with.
void AddFrame(DecodedVideo& video, const AVFrame& frame) {
  SwsContext* convert = sws_getContext(frame.width, frame.height, static_cast<AVPixelFormat>(frame.format), frame.width,
                                       frame.height, AV_PIX_FMT_RGB24,
                                       SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr, nullptr, nullptr);
  const int space = frame.colorspace == AVCOL_SPC_BT709 ? SWS_CS_ITU709 : SWS_CS_DEFAULT;
  sws_setColorspaceDetails(convert, sws_getCoefficients(space), frame.color_range == AVCOL_RANGE_JPEG,
                           sws_getCoefficients(space), 1, 0, 1 << 16, 1 << 16);
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(frame.width) * frame.height * 3);
  std::uint8_t* planes[1] = {rgb.data()};
  const int strides[1] = {frame.width * 3};
  sws_scale(convert, frame.data, frame.linesize, 0, frame.height, planes, strides);
  sws_freeContext(convert);
  video.frames.push_back(std::move(rgb));
}

bool Receive(DecodedVideo& video, AVCodecContext* codec, AVFrame* frame) {
  for (;;) {
    const int got = avcodec_receive_frame(codec, frame);
    if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return true;
    if (got < 0) return false;
    AddFrame(video, *frame);
    av_frame_unref(frame);
  }
}

}  // namespace

DecodedVideo DecodeVideo(const std::string& path) {
  DecodedVideo video;
  AVFormatContext* format = nullptr;
  if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) {
    video.error = "cannot open " + path;
    return video;
  }
  avformat_find_stream_info(format, nullptr);
  const AVCodec* decoder = nullptr;
  const int index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
  AVCodecContext* codec = index >= 0 ? avcodec_alloc_context3(decoder) : nullptr;
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  bool ok = codec && avcodec_parameters_to_context(codec, format->streams[index]->codecpar) >= 0 &&
            avcodec_open2(codec, decoder, nullptr) >= 0;
  if (ok) {
    const AVStream& stream = *format->streams[index];
    video.codec = avcodec_get_name(stream.codecpar->codec_id);
    const char* pixels = av_get_pix_fmt_name(static_cast<AVPixelFormat>(stream.codecpar->format));
    video.pixelFormat = pixels ? pixels : "";
    video.width = stream.codecpar->width;
    video.height = stream.codecpar->height;
    video.seconds = format->duration > 0 ? format->duration / static_cast<double>(AV_TIME_BASE) : 0;
    if (stream.avg_frame_rate.den == 1) video.fps = stream.avg_frame_rate.num;
    while (ok && av_read_frame(format, packet) >= 0) {
      if (packet->stream_index == index) ok = avcodec_send_packet(codec, packet) >= 0 && Receive(video, codec, frame);
      av_packet_unref(packet);
    }
    ok = ok && avcodec_send_packet(codec, nullptr) >= 0 && Receive(video, codec, frame);
  }
  if (!ok) video.error = "cannot decode " + path;
  video.ok = ok;
  av_frame_free(&frame);
  av_packet_free(&packet);
  avcodec_free_context(&codec);
  avformat_close_input(&format);
  return video;
}

double Psnr(const std::uint8_t* a, const std::uint8_t* b, std::size_t bytes) {
  double sum = 0;
  for (std::size_t i = 0; i < bytes; ++i) {
    const double d = static_cast<double>(a[i]) - b[i];
    sum += d * d;
  }
  if (sum == 0 || bytes == 0) return 99;
  return 10 * std::log10(255.0 * 255.0 / (sum / bytes));
}
