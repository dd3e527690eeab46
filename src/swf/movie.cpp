// Files and bytes into a Movie: the signature, inflating CWS bodies (from
// memory or straight from the file, never past the limit), the header and
// the root timeline.
#include "swf/movie.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include <zlib.h>

#include "swf/decode.h"

namespace swf {

const char* MovieStatusName(MovieStatus status) {
  switch (status) {
    case MovieStatus::kOk: return "ok";
    case MovieStatus::kTruncated: return "truncated";
    case MovieStatus::kEmpty: return "empty";
    case MovieStatus::kNotSwf: return "not SWF";
    case MovieStatus::kBadHeader: return "bad header";
    case MovieStatus::kLzmaNotSupported: return "LZMA not supported";
    case MovieStatus::kActionScript3: return "ActionScript 3";
    case MovieStatus::kCorrupt: return "corrupt";
    case MovieStatus::kTooLarge: return "too large";
    case MovieStatus::kUnreadable: return "unreadable";
  }
  return "?";
}

namespace {

constexpr size_t kFileHeader = 8;

std::string Megabytes(uint64_t bytes) { return std::to_string(bytes >> 20) + " MB"; }

void Fail(Movie& movie, MovieStatus status, std::string message) {
  movie.status = status;
  movie.message = std::move(message);
}

enum class InflateResult { kOk, kCut, kCorrupt, kTooLarge };

// Inflates what read() supplies into out, stopping past limit bytes. The
// output goes into chunks joined at the end: a bomb stops at the limit while
// holding no more than the limit, where a growing buffer would hold up to
// three times as much while it copies itself.
InflateResult Inflate(const std::function<size_t(uint8_t*, size_t)>& read, uint64_t limit,
                      uint64_t sizeHint, Bytes& out) {
  z_stream z;
  std::memset(&z, 0, sizeof z);
  if (inflateInit(&z) != Z_OK) return InflateResult::kCorrupt;
  constexpr size_t kChunk = 8u << 20;
  // The stated length is only a hint for the first chunk: a lie must not
  // allocate much.
  const size_t first = static_cast<size_t>(std::clamp<uint64_t>(sizeHint, 64 * 1024, kChunk));
  std::vector<Bytes> chunks;
  size_t chunkUsed = 0;
  uint64_t used = 0;
  uint8_t input[64 * 1024];
  InflateResult result = InflateResult::kCut;
  bool inputEnded = false;
  for (;;) {
    if (z.avail_in == 0 && !inputEnded) {
      const size_t got = read(input, sizeof input);
      if (got == 0) inputEnded = true;
      z.next_in = input;
      z.avail_in = static_cast<uInt>(got);
    }
    if (chunks.empty() || chunkUsed == chunks.back().size()) {
      chunks.emplace_back(chunks.empty() ? first : kChunk);
      chunkUsed = 0;
    }
    Bytes& chunk = chunks.back();
    z.next_out = chunk.data() + chunkUsed;
    z.avail_out = static_cast<uInt>(chunk.size() - chunkUsed);
    const int rc = inflate(&z, Z_NO_FLUSH);
    const size_t produced = chunk.size() - chunkUsed - z.avail_out;
    chunkUsed += produced;
    used += produced;
    if (used > limit) {
      result = InflateResult::kTooLarge;
      break;
    }
    if (rc == Z_STREAM_END) {
      result = InflateResult::kOk;
      break;
    }
    if (rc == Z_BUF_ERROR && inputEnded && z.avail_in == 0) break;  // the file is cut
    if (rc != Z_OK && rc != Z_BUF_ERROR) {
      result = InflateResult::kCorrupt;
      break;
    }
  }
  inflateEnd(&z);
  out.clear();
  if (result == InflateResult::kTooLarge) return result;
  if (chunks.size() == 1) {
    chunks.front().resize(chunkUsed);
    out.swap(chunks.front());
    return result;
  }
  out.reserve(static_cast<size_t>(used));
  for (size_t i = 0; i < chunks.size(); ++i) {
    const size_t n = i + 1 < chunks.size() ? chunks[i].size() : chunkUsed;
    out.insert(out.end(), chunks[i].begin(), chunks[i].begin() + static_cast<std::ptrdiff_t>(n));
    Bytes().swap(chunks[i]);
  }
  return result;
}

// Watches the root timeline's tags for what the movie as a whole needs.
struct RootHooks : TagListHooks {
  Movie& movie;
  bool actionScript3 = false;
  explicit RootHooks(Movie& m) : movie(m) {}
  bool OnTag(const Tag& tag) override {
    if (const auto* a = tag.As<FileAttributes>()) {
      if (!movie.attributes) movie.attributes = std::static_pointer_cast<const FileAttributes>(tag.record);
      if (a->actionScript3) actionScript3 = true;
    } else if (tag.Code() == TagCode::kDoAbc) {
      actionScript3 = true;
    } else if (const auto* b = tag.As<SetBackgroundColor>()) {
      if (!movie.hasBackground) {
        movie.hasBackground = true;
        movie.background = b->color;
      }
    } else if (tag.As<JpegTables>()) {
      if (!movie.jpegTables) movie.jpegTables = std::static_pointer_cast<const JpegTables>(tag.record);
    }
    return !actionScript3;
  }
};

// The uncompressed body (after the 8-byte file header): the rest of the
// header, then the tags. inflateCut: the zlib stream ended early.
void ReadBody(const uint8_t* body, size_t size, bool inflateCut, const ReadOptions& options,
              Movie& movie) {
  BitReader r(body, size);
  movie.header.frameSize = r.Rect();
  movie.header.frameRate = r.U16();
  movie.header.frameCount = r.U16();
  if (!r.Ok()) {
    Fail(movie, MovieStatus::kBadHeader, "the SWF header is cut short");
    return;
  }
  const size_t tagsAt = r.Position();
  DecodeContext ctx;
  ctx.version = movie.header.version;
  ctx.options = options;
  ctx.budgetLeft = options.maxRecordBytes;
  RootHooks hooks(movie);
  const TagListEnd end = ReadTagList(body + tagsAt, size - tagsAt,
                                     static_cast<uint32_t>(kFileHeader + tagsAt), ctx, movie.root,
                                     &hooks);
  movie.problems = std::move(ctx.problems);
  movie.problemCount = ctx.problemCount;
  if (hooks.actionScript3) {
    movie.root.frames.clear();
    Fail(movie, MovieStatus::kActionScript3,
         "an ActionScript 3 movie: this player runs ActionScript 1 and 2 only");
    return;
  }
  if (ctx.overBudget) {
    movie.root.frames.clear();
    Fail(movie, MovieStatus::kTooLarge,
         "the movie's records need more than " + Megabytes(options.maxRecordBytes) + " of memory");
    return;
  }
  const uint64_t total = kFileHeader + size;
  movie.status = MovieStatus::kOk;
  if (end == TagListEnd::kCut || inflateCut) {
    Fail(movie, MovieStatus::kTruncated,
         "the movie is cut short after " + std::to_string(total) + " bytes; it plays up to there");
  } else if (end == TagListEnd::kRanOut) {
    if (total < movie.header.fileLength) {
      Fail(movie, MovieStatus::kTruncated,
           "the movie ends after " + std::to_string(total) + " of its " +
               std::to_string(movie.header.fileLength) + " bytes; it plays up to there");
    } else {
      ++movie.problemCount;
      if (movie.problems.size() < options.maxProblems) movie.problems.push_back("no End tag");
    }
  }
}

// The 8-byte file header: signature, version, length. False (with the
// status set) when the movie cannot be read further.
bool ReadFileHeader(const uint8_t* data, size_t size, Movie& movie) {
  if (size == 0) {
    Fail(movie, MovieStatus::kEmpty, "the file is empty");
    return false;
  }
  const char c = static_cast<char>(data[0]);
  const bool signature = (c == 'F' || c == 'C' || c == 'Z') && (size < 2 || data[1] == 'W') &&
                         (size < 3 || data[2] == 'S');
  if (!signature) {
    Fail(movie, MovieStatus::kNotSwf, "not a SWF movie (no FWS, CWS or ZWS signature)");
    return false;
  }
  if (size < kFileHeader) {
    Fail(movie, MovieStatus::kBadHeader, "the SWF header is cut short");
    return false;
  }
  movie.header.compression = c;
  movie.header.version = data[3];
  movie.header.fileLength = static_cast<uint32_t>(data[4]) | static_cast<uint32_t>(data[5]) << 8 |
                            static_cast<uint32_t>(data[6]) << 16 |
                            static_cast<uint32_t>(data[7]) << 24;
  if (c == 'Z') {
    Fail(movie, MovieStatus::kLzmaNotSupported,
         "an LZMA-compressed (ZWS) movie: only ActionScript 3 movies use it, and this player "
         "runs ActionScript 1 and 2 only");
    return false;
  }
  return true;
}

Movie ReadCompressed(const std::function<size_t(uint8_t*, size_t)>& read, Movie movie,
                     const ReadOptions& options) {
  Bytes body;
  const InflateResult result =
      Inflate(read, options.maxMovieBytes, movie.header.fileLength > kFileHeader ? movie.header.fileLength - kFileHeader : 0,
              body);
  if (result == InflateResult::kCorrupt) {
    Fail(movie, MovieStatus::kCorrupt, "the compressed movie is corrupt (zlib data error)");
    return movie;
  }
  if (result == InflateResult::kTooLarge) {
    Fail(movie, MovieStatus::kTooLarge,
         "the compressed movie inflates to more than " + Megabytes(options.maxMovieBytes));
    return movie;
  }
  ReadBody(body.data(), body.size(), result == InflateResult::kCut, options, movie);
  return movie;
}

}  // namespace

Movie ReadMovie(const uint8_t* data, size_t size, const ReadOptions& options) {
  Movie movie;
  if (!ReadFileHeader(data, size, movie)) return movie;
  if (movie.header.compression == 'F') {
    if (size > options.maxMovieBytes) {
      Fail(movie, MovieStatus::kTooLarge, "the movie is larger than " + Megabytes(options.maxMovieBytes));
      return movie;
    }
    ReadBody(data + kFileHeader, size - kFileHeader, false, options, movie);
    return movie;
  }
  size_t position = kFileHeader;
  return ReadCompressed(
      [&](uint8_t* buffer, size_t want) {
        const size_t n = std::min(want, size - position);
        std::memcpy(buffer, data + position, n);
        position += n;
        return n;
      },
      std::move(movie), options);
}

Movie ReadMovieStream(std::FILE* file, const ReadOptions& options) {
  Movie movie;
  if (!file) {
    Fail(movie, MovieStatus::kUnreadable, std::string("cannot open the file: ") + std::strerror(errno));
    return movie;
  }
  // Closed however the reading ends, out of memory included.
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> closer(file, std::fclose);
  uint8_t head[kFileHeader];
  const size_t got = std::fread(head, 1, sizeof head, file);
  bool readError = std::ferror(file) != 0;
  if (!readError && ReadFileHeader(head, got, movie)) {
    if (movie.header.compression == 'F') {
      Bytes all(head, head + kFileHeader);
      uint8_t buffer[64 * 1024];
      size_t n;
      bool tooLarge = false;
      while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        if (all.size() + n > options.maxMovieBytes) {
          tooLarge = true;
          break;
        }
        all.insert(all.end(), buffer, buffer + n);
      }
      readError = std::ferror(file) != 0;
      if (tooLarge) {
        Fail(movie, MovieStatus::kTooLarge, "the movie is larger than " + Megabytes(options.maxMovieBytes));
      } else if (!readError) {
        movie = ReadMovie(all.data(), all.size(), options);
      }
    } else {
      movie = ReadCompressed(
          [&](uint8_t* buffer, size_t want) {
            const size_t n = std::fread(buffer, 1, want, file);
            if (n == 0 && std::ferror(file)) readError = true;
            return n;
          },
          std::move(movie), options);
    }
  }
  if (readError) {
    movie = Movie();
    Fail(movie, MovieStatus::kUnreadable, "cannot read the file");
  }
  return movie;
}

Movie ReadMovieFile(const char* path, const ReadOptions& options) {
  return ReadMovieStream(std::fopen(path, "rb"), options);
}

Tag DecodeTag(uint16_t code, const uint8_t* body, uint32_t length, uint8_t version,
              const ReadOptions& options) {
  DecodeContext ctx;
  ctx.version = version;
  ctx.options = options;
  ctx.budgetLeft = options.maxRecordBytes;
  Tag tag;
  tag.code = code;
  tag.length = length;
  tag.record = DecodeRecord(code, body, length, ctx, tag.state);
  return tag;
}

}  // namespace swf
