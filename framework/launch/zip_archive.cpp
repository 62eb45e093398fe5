#include "framework/launch/zip_archive.h"

#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>
#include <vector>

#include "framework/launch/zip_directory.h"
#include "platform/files/scratchname.h"
#include "platform/rtl/streams.h"

namespace {

// The Unix file type in the high half of an item's external attributes.
constexpr uint32_t kUnixTypeMask = 0170000;
constexpr uint32_t kUnixSymbolicLink = 0120000;

// A name shaped as the extraction's scratch files (platform/files/scratchname.h): the sweep
// would take such an item for a dead run's leftover.
bool LooksLikeTemporary(std::u16string_view Name) {
  const size_t slash = Name.find_last_of(u"/\\");
  const std::u16string_view last =
      slash == std::u16string_view::npos ? Name : Name.substr(slash + 1);
  return win::IsScratchName(WideToUtf8(last));
}

}  // namespace

// libzip reads the archive through this callback source over our stream. Stream errors
// are caught here (they must not cross libzip) and reported as read errors.
//
// libzip reads an item's local header and bytes in small pieces, each after a seek; they
// come from a window of the archive read ahead, so that a small item costs no call to the
// stream. The archive is not written while it is read, so neither its size nor a window
// read once goes stale. The position is libzip's own: the stream's may have been moved
// meanwhile (the item names are read from it directly).
struct TZipArchive::Source {
  static constexpr int32_t kWindow = 64 * 1024;

  TStream* stream = nullptr;
  zip_error_t error{};
  WideString failure;
  int64_t size = -1;     // the archive's size, taken once
  int64_t position = 0;  // where libzip reads next
  std::vector<char> window;
  int64_t windowAt = 0;    // the archive's offset of window[0]
  int64_t windowSize = 0;  // how much of the window holds the archive's bytes

  int64_t Size() {
    if (size < 0) size = stream->Size();
    return size;
  }

  zip_int64_t Read(char* Out, zip_uint64_t Length) {
    zip_uint64_t done = 0;
    while (done < Length) {
      const int64_t inWindow = position - windowAt;
      if (inWindow >= 0 && inWindow < windowSize) {
        const auto n = std::min<zip_uint64_t>(Length - done, windowSize - inWindow);
        std::memcpy(Out + done, window.data() + inWindow, n);
        position += static_cast<int64_t>(n);
        done += n;
        continue;
      }
      stream->SetPosition(position);
      if (Length - done >= static_cast<zip_uint64_t>(kWindow)) {  // large pieces go straight
        const int32_t n = stream->Read(
            Out + done, static_cast<int32_t>(std::min<zip_uint64_t>(Length - done, 1u << 30)));
        if (n <= 0) break;
        position += n;
        done += static_cast<zip_uint64_t>(n);
        continue;
      }
      windowSize = 0;  // a read that fails leaves no window behind
      window.resize(kWindow);
      const int32_t n = stream->Read(window.data(), kWindow);
      if (n <= 0) break;
      windowAt = position;
      windowSize = n;
    }
    return static_cast<zip_int64_t>(done);
  }

  static zip_int64_t Callback(void* user, void* data, zip_uint64_t length, zip_source_cmd_t cmd) {
    auto* self = static_cast<Source*>(user);
    try {
      switch (cmd) {
        case ZIP_SOURCE_OPEN:
          self->size = self->stream->Size();
          self->position = 0;
          self->windowSize = 0;
          return 0;
        case ZIP_SOURCE_READ:
          return self->Read(static_cast<char*>(data), length);
        case ZIP_SOURCE_CLOSE:
        case ZIP_SOURCE_FREE:
          return 0;
        case ZIP_SOURCE_STAT: {
          auto* st = static_cast<zip_stat_t*>(data);
          zip_stat_init(st);
          st->size = static_cast<zip_uint64_t>(self->Size());
          st->valid |= ZIP_STAT_SIZE;
          return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR:
          return zip_error_to_data(&self->error, data, length);
        case ZIP_SOURCE_SEEK: {
          const zip_int64_t at = zip_source_seek_compute_offset(
              static_cast<zip_uint64_t>(self->position), static_cast<zip_uint64_t>(self->Size()),
              data, length, &self->error);
          if (at < 0) return -1;
          self->position = at;
          return 0;
        }
        case ZIP_SOURCE_TELL:
          return self->position;
        case ZIP_SOURCE_SUPPORTS:
          return zip_source_make_command_bitmap(
              ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR,
              ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL, ZIP_SOURCE_SUPPORTS, -1);
        default:
          zip_error_set(&self->error, ZIP_ER_OPNOTSUPP, 0);
          return -1;
      }
    } catch (const Exception& e) {
      self->failure = e.Message();
    } catch (const std::exception& e) {
      self->failure = Utf8ToWide(e.what());
    }
    zip_error_set(&self->error, ZIP_ER_READ, 0);
    return -1;
  }
};

TZipArchive::TZipArchive(TStream& Stream, const WideString& Name)
    : source_(std::make_unique<Source>()), name_(Name) {
  source_->stream = &Stream;
  zip_error_init(&source_->error);
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* src = zip_source_function_create(&Source::Callback, source_.get(), &error);
  zip_t* zip = src == nullptr ? nullptr : zip_open_from_source(src, ZIP_RDONLY, &error);
  if (zip == nullptr) {
    const std::string reason = source_->failure.empty() ? std::string(zip_error_strerror(&error))
                                                        : WideToUtf8(source_->failure);
    if (src != nullptr) zip_source_free(src);
    zip_error_fini(&error);
    throw EZipError(Utf8ToWide("Cannot open archive " + WideToUtf8(Name) + " (" + reason + ")!"));
  }
  zip_error_fini(&error);
  zip_ = zip;
  const zip_int64_t count = zip_get_num_entries(zip, 0);
  // libzip shows a NUL in a name as a space: the stored names tell.
  const std::vector<std::string> rawNames = ReadRawItemNames(Stream);
  if (rawNames.size() != static_cast<uint64_t>(count)) {
    zip_discard(zip);
    zip_ = nullptr;
    zip_error_fini(&source_->error);
    throw EZipError(
        Utf8ToWide("Cannot open archive " + WideToUtf8(Name) + " (unreadable item names)!"));
  }
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t st;
    if (zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &st) != 0 ||
        (st.valid & ZIP_STAT_NAME) == 0) {
      continue;
    }
    TZipItem item;
    item.Index = static_cast<uint64_t>(i);
    item.Name = Utf8ToWide(st.name);
    item.Size = (st.valid & ZIP_STAT_SIZE) ? static_cast<int64_t>(st.size) : 0;
    item.TimeStamp = (st.valid & ZIP_STAT_MTIME) ? static_cast<int64_t>(st.mtime) : 0;
    item.IsFolder = !item.Name.empty() && (item.Name.back() == u'/' || item.Name.back() == u'\\');
    item.NameHasNul = rawNames[static_cast<size_t>(i)].find('\0') != std::string::npos;
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(zip, item.Index, 0, &system, &attributes) == 0 &&
        system == ZIP_OPSYS_UNIX) {
      item.IsLink = ((attributes >> 16) & kUnixTypeMask) == kUnixSymbolicLink;
    }
    items_.push_back(std::move(item));
  }
}

TZipArchive::~TZipArchive() {
  if (zip_ != nullptr) zip_discard(static_cast<zip_t*>(zip_));
  zip_error_fini(&source_->error);
}

void TZipArchive::Extract(const TZipItem& Item, TStream& Target, const TZipProgress& Progress) {
  auto* zip = static_cast<zip_t*>(zip_);
  zip_file_t* file = zip_fopen_index(zip, Item.Index, 0);
  if (file == nullptr) {
    throw EZipError(
        Utf8ToWide("Cannot read " + WideToUtf8(Item.Name) + " (" + zip_strerror(zip) + ")!"));
  }
  struct Closer {
    zip_file_t* f;
    ~Closer() { zip_fclose(f); }
  } closer{file};
  // The stated size is all an item may hold: more (or less) is a damaged item, stopped
  // before anything beyond that size is written.
  const auto damaged = [&Item] {
    return EZipError(Utf8ToWide("Cannot read " + WideToUtf8(Item.Name) +
                                " (damaged: not the size the archive states)!"));
  };
  // A small item gets a buffer of its size: most items of an archive are small, and a
  // large buffer made and cleared for each costs more than the item.
  std::vector<char> buffer(static_cast<size_t>(std::clamp<int64_t>(Item.Size, 1, 64 * 1024)));
  int64_t done = 0;
  for (;;) {
    const zip_int64_t n = zip_fread(file, buffer.data(), buffer.size());
    if (n < 0) {
      throw EZipError(Utf8ToWide("Cannot read " + WideToUtf8(Item.Name) + " (" +
                                 zip_file_strerror(file) + ")!"));
    }
    if (n == 0) break;
    if (n > Item.Size - done) throw damaged();
    Target.WriteBuffer(buffer.data(), n);
    done += n;
    if (Progress) {
      bool abort = false;
      Progress(
          Item.Size > 0 ? static_cast<int>(std::min<int64_t>(100, done * 100 / Item.Size)) : 100,
          abort);
      if (abort) Abort();
    }
  }
  if (done != Item.Size) throw damaged();
}

bool SafeItemName(const TZipItem& Item, AnsiString& Why) {
  const WideString& name = Item.Name;
  if (Item.IsLink) {
    Why = "symbolic link";
    return false;
  }
  if (name.empty() || name[0] == u'/' || name[0] == u'\\' ||
      (name.size() >= 2 && name[1] == u':')) {
    Why = "absolute name";
    return false;
  }
  if (Item.NameHasNul || name.find(u'\0') != WideString::npos) {
    Why = "name with a NUL";
    return false;
  }
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find_first_of(u"/\\", start);
    if (end == WideString::npos) end = name.size();
    const std::u16string_view part(name.data() + start, end - start);
    if (part == u"..") {
      Why = "name leaves the folder";
      return false;
    }
    // "." is the folder itself: no file can be written under that name, and a name with
    // it would pass for another ("./COURSE.exe").
    if (part == u"." && !Item.IsFolder) {
      Why = "name of the folder itself";
      return false;
    }
    // "C:" inside a name would make a drive-relative Windows path.
    if (part.find(u':') != std::u16string_view::npos) {
      Why = "name with a drive or stream";
      return false;
    }
    start = end + 1;
  }
  if (LooksLikeTemporary(name)) {
    Why = "name of a temporary file";
    return false;
  }
  return true;
}

bool SafeItemSet(const std::vector<TZipItem>& Items, const TZipItem*& Bad, AnsiString& Why) {
  // The names as they become paths: "/" and "\" both separate folders, and a run of them
  // is one. Two items of one path would be unpacked over each other, whatever their sizes.
  std::set<WideString> paths;
  for (const TZipItem& item : Items) {
    if (item.Name.empty() || item.IsFolder) continue;
    WideString path;
    for (char16_t c : item.Name) {
      if (c == u'\\') c = u'/';
      if (c != u'/' || path.empty() || path.back() != u'/') path.push_back(c);
    }
    if (!paths.insert(path).second) {
      Bad = &item;
      Why = "held twice";
      return false;
    }
  }
  return true;
}
