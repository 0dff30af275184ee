/*
 * Encodes float channels into a complete Ogg Vorbis stream in memory. Samples pass through the
 * Vorbis analysis state into blocks, then packets, then Ogg pages, whose bytes are appended to the
 * result. The three header packets go in before the audio, and the loop runs until the page marked
 * as the stream's last has been stored.
 */
#include "ogg_vorbis.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <stdexcept>

namespace gobblegate_tools {

std::vector<uint8_t> EncodeOggVorbis(const std::vector<std::vector<float>>& channels, int rate,
                                     float quality, uint32_t serial, const std::string& title) {
  const int count = static_cast<int>(channels.size());
  // The first channel sets the length, so the others must hold at least as many samples.
  const size_t length = channels.empty() ? 0 : channels.front().size();
  vorbis_info vi;
  vorbis_info_init(&vi);
  // Only vi exists at this point, so it is all that needs clearing before the throw.
  if (vorbis_encode_init_vbr(&vi, count, rate, quality) != 0) {
    vorbis_info_clear(&vi);
    throw std::runtime_error("the Vorbis encoder refuses " + std::to_string(count) +
                             " channels at " + std::to_string(rate) + " Hz");
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  if (!title.empty()) vorbis_comment_add_tag(&vc, "TITLE", title.c_str());
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, static_cast<int>(serial));
  std::vector<uint8_t> out;
  auto put = [&](const ogg_page& og) {
    out.insert(out.end(), og.header, og.header + og.header_len);
    out.insert(out.end(), og.body, og.body + og.body_len);
  };
  ogg_packet h, hc, hcode;
  vorbis_analysis_headerout(&vd, &vc, &h, &hc, &hcode);
  ogg_stream_packetin(&os, &h);
  ogg_stream_packetin(&os, &hc);
  ogg_stream_packetin(&os, &hcode);
  // Flushing forces out part-filled pages, so the audio starts on a fresh page, as Ogg Vorbis
  // requires.
  ogg_page og;
  while (ogg_stream_flush(&os, &og)) put(og);

  const size_t chunk = 4096;
  size_t pos = 0;
  bool eos = false;
  while (!eos) {
    // 10,000 samples go in as 4096, 4096 and 1808; the next pass gets 0.
    const size_t n = std::min(chunk, length - pos);
    if (n > 0) {
      float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
      for (int c = 0; c < count; ++c)
        std::copy_n(channels[c].begin() + static_cast<ptrdiff_t>(pos), n, buf[c]);
      vorbis_analysis_wrote(&vd, static_cast<int>(n));
      pos += n;
    } else {
      // Writing zero samples tells the encoder that the input has ended, so it marks the last
      // packet.
      vorbis_analysis_wrote(&vd, 0);
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet op;
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        // Unlike the flush above, this waits until a page is full or the stream ends.
        while (ogg_stream_pageout(&os, &og)) {
          put(og);
          if (ogg_page_eos(&og)) eos = true;
        }
      }
    }
  }
  // Teardown runs in reverse order of setup, because vb relies on vd and vd on vi.
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

}  // namespace gobblegate_tools
