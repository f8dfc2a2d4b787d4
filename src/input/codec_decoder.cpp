#include "input/codec_decoder.h"

#include <bzlib.h>
#include <lzma.h>
#include <unistd.h>
#include <zlib.h>
#include <zstd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/shared_library.h"

namespace tamrix {
namespace {

constexpr size_t kPiece = 256 * 1024;

enum class Step { More, End, Failed };

// One codec's decoding state. Each codec's Api holds its library's
// functions, looked up when the first stream of the format is read.
class Codec {
 public:
  virtual ~Codec() = default;
  // Starts at a stream's first byte (again after a stream ended); false,
  // with error() set, when it cannot.
  virtual bool Start() = 0;
  // Decodes from the front of in (taking what it used) into out[0, size),
  // setting written. finish: no input follows in. End once a stream (a
  // gzip member, a zstd frame) is whole and all of it written.
  virtual Step Run(std::string_view& in, char* out, size_t size, size_t& written, bool finish) = 0;
  // True when next, the bytes after a whole stream of format, begin
  // another stream the codec reads on.
  virtual bool StartsAnother(std::string_view next, Compression format) const {
    return DetectCompression(next) == format;
  }
  const std::string& error() const { return error_; }

 protected:
  // Sets the error; false, for a failed Start.
  bool Fail(const char* what) {
    error_ = what;
    return false;
  }

 private:
  std::string error_;
};

// Points a stream of the zlib kind (next_in, avail_in, next_out, avail_out)
// at in and out, runs one step of its codec (decode) and takes off in what
// it used.
template <typename Stream, typename Decode>
auto RunStream(Stream& stream, std::string_view& in, char* out, size_t size, size_t& written,
               const Decode& decode) {
  stream.next_in = reinterpret_cast<decltype(stream.next_in)>(const_cast<char*>(in.data()));
  stream.avail_in = static_cast<decltype(stream.avail_in)>(in.size());
  stream.next_out = reinterpret_cast<decltype(stream.next_out)>(out);
  stream.avail_out = static_cast<decltype(stream.avail_out)>(size);
  const auto status = decode();
  in.remove_prefix(in.size() - stream.avail_in);
  written = size - stream.avail_out;
  return status;
}

class GzipCodec : public Codec {
 public:
  struct Api {
    decltype(&inflateInit2_) init = nullptr;
    decltype(&::inflate) decode = nullptr;
    decltype(&inflateReset) reset = nullptr;
    decltype(&inflateEnd) end = nullptr;
    std::string failure;
    void Resolve(SharedLibrary& library) {
      library.Resolve("inflateInit2_", init);
      library.Resolve("inflate", decode);
      library.Resolve("inflateReset", reset);
      library.Resolve("inflateEnd", end);
    }
  };
  explicit GzipCodec(const Api& api) : api_(api) {}
  ~GzipCodec() override {
    if (started_) api_.end(&stream_);
  }
  bool Start() override {
    if (started_) return api_.reset(&stream_) == Z_OK || Fail("cannot start");
    started_ = api_.init(&stream_, 16 + MAX_WBITS, ZLIB_VERSION, sizeof stream_) == Z_OK;
    return started_ || Fail("cannot start");
  }
  Step Run(std::string_view& in, char* out, size_t size, size_t& written, bool) override {
    const int status = RunStream(stream_, in, out, size, written,
                                 [&] { return api_.decode(&stream_, Z_NO_FLUSH); });
    if (status == Z_STREAM_END) return Step::End;
    if (status == Z_OK || status == Z_BUF_ERROR) return Step::More;
    Fail(stream_.msg != nullptr ? stream_.msg : "damaged data");
    return Step::Failed;
  }

 private:
  const Api& api_;
  z_stream stream_{};
  bool started_ = false;
};

class Bzip2Codec : public Codec {
 public:
  struct Api {
    decltype(&BZ2_bzDecompressInit) init = nullptr;
    decltype(&BZ2_bzDecompress) decompress = nullptr;
    decltype(&BZ2_bzDecompressEnd) end = nullptr;
    std::string failure;
    void Resolve(SharedLibrary& library) {
      library.Resolve("BZ2_bzDecompressInit", init);
      library.Resolve("BZ2_bzDecompress", decompress);
      library.Resolve("BZ2_bzDecompressEnd", end);
    }
  };
  explicit Bzip2Codec(const Api& api) : api_(api) {}
  ~Bzip2Codec() override {
    if (started_) api_.end(&stream_);
  }
  bool Start() override {
    if (started_) api_.end(&stream_);
    stream_ = bz_stream{};
    started_ = api_.init(&stream_, 0, 0) == BZ_OK;
    return started_ || Fail("cannot start");
  }
  Step Run(std::string_view& in, char* out, size_t size, size_t& written, bool) override {
    const int status =
        RunStream(stream_, in, out, size, written, [&] { return api_.decompress(&stream_); });
    if (status == BZ_STREAM_END) return Step::End;
    if (status == BZ_OK) return Step::More;
    Fail(status == BZ_DATA_ERROR_MAGIC ? "no bzip2 header"
         : status == BZ_MEM_ERROR      ? "out of memory"
                                       : "damaged data");
    return Step::Failed;
  }

 private:
  const Api& api_;
  bz_stream stream_{};
  bool started_ = false;
};

class XzCodec : public Codec {
 public:
  struct Api {
    decltype(&lzma_stream_decoder) init = nullptr;
    decltype(&lzma_code) code = nullptr;
    decltype(&lzma_end) end = nullptr;
    std::string failure;
    void Resolve(SharedLibrary& library) {
      library.Resolve("lzma_stream_decoder", init);
      library.Resolve("lzma_code", code);
      library.Resolve("lzma_end", end);
    }
  };
  explicit XzCodec(const Api& api) : api_(api) {}
  ~XzCodec() override { api_.end(&stream_); }
  bool Start() override {
    return api_.init(&stream_, UINT64_MAX, 0) == LZMA_OK || Fail("cannot start");
  }
  Step Run(std::string_view& in, char* out, size_t size, size_t& written, bool finish) override {
    const lzma_ret status = RunStream(stream_, in, out, size, written, [&] {
      return api_.code(&stream_, finish ? LZMA_FINISH : LZMA_RUN);
    });
    if (status == LZMA_STREAM_END) return Step::End;
    if (status == LZMA_OK || status == LZMA_BUF_ERROR) return Step::More;
    Fail(status == LZMA_FORMAT_ERROR ? "no xz header"
         : status == LZMA_MEM_ERROR  ? "out of memory"
                                     : "damaged data");
    return Step::Failed;
  }

 private:
  const Api& api_;
  lzma_stream stream_ = LZMA_STREAM_INIT;
};

class ZstdCodec : public Codec {
 public:
  struct Api {
    decltype(&ZSTD_createDStream) create = nullptr;
    decltype(&ZSTD_freeDStream) free = nullptr;
    decltype(&ZSTD_decompressStream) decompress = nullptr;
    decltype(&ZSTD_isError) isError = nullptr;
    decltype(&ZSTD_getErrorName) errorName = nullptr;
    std::string failure;
    void Resolve(SharedLibrary& library) {
      library.Resolve("ZSTD_createDStream", create);
      library.Resolve("ZSTD_freeDStream", free);
      library.Resolve("ZSTD_decompressStream", decompress);
      library.Resolve("ZSTD_isError", isError);
      library.Resolve("ZSTD_getErrorName", errorName);
    }
  };
  explicit ZstdCodec(const Api& api) : api_(api) {}
  ~ZstdCodec() override {
    if (stream_ != nullptr) api_.free(stream_);
  }
  // After a whole frame the stream reads the next one by itself.
  bool Start() override {
    if (stream_ == nullptr) stream_ = api_.create();
    return stream_ != nullptr || Fail("cannot start");
  }
  // 0 from the library: a frame is whole and all of it written.
  Step Run(std::string_view& in, char* out, size_t size, size_t& written, bool) override {
    ZSTD_inBuffer input{in.data(), in.size(), 0};
    ZSTD_outBuffer output{out, size, 0};
    const size_t status = api_.decompress(stream_, &output, &input);
    in.remove_prefix(input.pos);
    written = output.pos;
    if (api_.isError(status)) {
      Fail(api_.errorName(status));
      return Step::Failed;
    }
    return status == 0 ? Step::End : Step::More;
  }
  // A skippable frame (a magic number from 0x184D2A50 to 0x184D2A5F) may
  // stand between two frames as well.
  bool StartsAnother(std::string_view next, Compression format) const override {
    return Codec::StartsAnother(next, format) ||
           (next.size() >= 4 && (next[0] & 0xF0) == 0x50 && next.substr(1, 3) == "\x2A\x4D\x18");
  }

 private:
  const Api& api_;
  ZSTD_DStream* stream_ = nullptr;
};

// A codec of CodecType over api, or null with failure set when its library
// cannot be used.
template <typename CodecType, typename Api>
std::unique_ptr<Codec> Make(const Api& api, std::string& failure) {
  failure = api.failure;
  return failure.empty() ? std::make_unique<CodecType>(api) : nullptr;
}

std::unique_ptr<Codec> CodecFor(Compression format, std::string& failure) {
  switch (format) {
    case Compression::Gzip:
      return Make<GzipCodec>(LoadedOnce<GzipCodec::Api>(TAMRIX_ZLIB_LIBRARY), failure);
    case Compression::Bzip2:
      return Make<Bzip2Codec>(LoadedOnce<Bzip2Codec::Api>(TAMRIX_BZIP2_LIBRARY), failure);
    case Compression::Xz:
      return Make<XzCodec>(LoadedOnce<XzCodec::Api>(TAMRIX_LZMA_LIBRARY), failure);
    case Compression::Zstd:
      return Make<ZstdCodec>(LoadedOnce<ZstdCodec::Api>(TAMRIX_ZSTD_LIBRARY), failure);
    case Compression::Lz4:
    case Compression::None:
      break;
  }
  failure = "no decoder";
  return nullptr;
}

// The compressed bytes read from a descriptor, with enough kept ahead to
// tell whether another stream follows.
class Input {
 public:
  explicit Input(int fd) : fd_(fd), buffer_(kPiece) {}
  // Reads more when fewer than want bytes are pending; false on a read error.
  bool Fill(size_t want) {
    while (pending_.size() < want && !ended_) {
      if (!pending_.empty()) std::memmove(buffer_.data(), pending_.data(), pending_.size());
      const ssize_t n = read(fd_, buffer_.data() + pending_.size(), buffer_.size() - pending_.size());
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return false;
      ended_ = n == 0;
      pending_ = std::string_view(buffer_.data(), pending_.size() + static_cast<size_t>(n));
    }
    return true;
  }
  // Drops the NUL bytes that come next; false on a read error.
  bool SkipPadding() {
    for (;;) {
      if (!Fill(1)) return false;
      pending_.remove_prefix(std::min(pending_.find_first_not_of('\0'), pending_.size()));
      if (!pending_.empty() || ended_) return true;
    }
  }
  std::string_view& pending() { return pending_; }
  bool ended() const { return ended_; }

 private:
  int fd_;
  std::vector<char> buffer_;
  std::string_view pending_;
  bool ended_ = false;
};

}  // namespace

bool HasCodecDecoder(Compression format) {
  return format == Compression::Gzip || format == Compression::Bzip2 ||
         format == Compression::Xz || format == Compression::Zstd;
}

Result<Decompression> DecodeWithCodec(int fd, Compression format, const ByteSink& sink,
                                      const AbortPoll& poll) {
  std::string failure;
  const std::unique_ptr<Codec> codec = CodecFor(format, failure);
  if (!codec) return LibraryUnavailable(format, failure);
  Decompression result;
  const auto damage = [&](const std::string& what) {
    result.end = Decompression::End::Damaged;
    result.damage = what;
    return result;
  };
  const auto readError = [&] { return damage(std::string("read error: ") + std::strerror(errno)); };
  if (!codec->Start()) return damage(codec->error());
  Input input(fd);
  std::vector<char> out(kPiece);
  for (;;) {
    if (!input.Fill(1)) return readError();
    const size_t before = input.pending().size();
    size_t written = 0;
    const Step step = codec->Run(input.pending(), out.data(), out.size(), written, input.ended());
    result.produced += written;
    if (written > 0) {
      if (Result<void> taken = sink(std::string_view(out.data(), written)); !taken) {
        return taken.error();
      }
    }
    if (poll && poll()) {
      result.end = Decompression::End::Aborted;
      return result;
    }
    if (step == Step::Failed) return damage(codec->error());
    if (step == Step::End) {
      // After a whole stream and the NUL bytes that may pad it, another
      // stream follows only where its magic number does; any other bytes
      // are no text and are ignored.
      if (!input.SkipPadding() || !input.Fill(kMagicBytes)) return readError();
      if (!codec->StartsAnother(input.pending(), format)) return result;
      if (!codec->Start()) return damage(codec->error());
      continue;
    }
    // No step forward: at the end of the input the stream was cut short;
    // before it (a codec that takes no more of what it has) the data is bad.
    if (before == input.pending().size() && written == 0) {
      return damage(input.ended() ? "truncated " + std::string(CompressionName(format)) + " input"
                                  : "damaged data");
    }
  }
}

}  // namespace tamrix
