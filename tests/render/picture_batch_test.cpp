// Loading a list of archive pictures as a batch decoded on several threads: the store (names,
// order, pixels, alpha planes) and the log lines are those of loading the same list one picture
// after another, whatever the number of threads; the loading bar's callback comes on the
// calling thread once per request, after that request's surface is in the store.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "core/files/file_folder.h"
#include "core/kel_log.h"
#include "render_test_util.h"

namespace zv {
namespace {

// Everything of a surface that a picture load sets.
struct TSurfaceRecord {
  std::string Name, FileName;
  int32_t Width, Height, Pitch, AlphaPitch;
  std::vector<uint8_t> Pixels, Alpha;
  bool operator==(const TSurfaceRecord&) const = default;
};

std::vector<TSurfaceRecord> Store(const TSurfEngine& e) {
  std::vector<TSurfaceRecord> out;
  for (const TSurface& s : e.Surfaces)
    out.push_back({s.Name, s.FileName, s.Width, s.Height, s.Pitch, s.AlphaPitch, s.Pixels, s.Alpha});
  return out;
}

// The library log's recent lines without their time stamps.
std::vector<std::string> LogLines() {
  std::vector<std::string> out;
  for (const std::string& line : KelLog().RecentLines()) out.push_back(line.substr(line.find("} ") + 2));
  return out;
}

// PNGs of several sizes and kinds, JPEGs, broken and missing entries, a picture under a name
// other than its entry's, repeated names and a name already in the store.
struct TBatchCase {
  TFileFolder Archive = TFileFolder::NewFolder("batch.zxc");
  std::vector<TPictureRequest> Requests;

  TBatchCase() {
    for (int i = 0; i < 24; ++i) {
      const int w = 3 + i * 7, h = 2 + (i * 5) % 31;
      std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
      for (size_t k = 0; k < rgba.size(); ++k) rgba[k] = static_cast<uint8_t>(k * 31 + i * 17);
      const std::string name = "p" + std::to_string(i) + ".png";
      const std::vector<uint8_t> rgb(rgba.begin(), rgba.begin() + static_cast<long>(rgba.size() / 4 * 3));
      Archive.AddFile(name, 2, test::Stream(i % 3 == 0 ? test::MakePng(w, h, PNG_FORMAT_RGB, rgb)
                                                       : test::MakePng(w, h, PNG_FORMAT_RGBA, rgba)));
      Requests.push_back({name, name, true});
      if (i % 4 == 1) {
        const std::string jpeg = "j" + std::to_string(i) + ".jpg";
        Archive.AddFile(jpeg, 2, test::Stream(test::MakeJpeg(w, h, static_cast<uint8_t>(i * 9), 100, 7)));
        Requests.push_back({jpeg, jpeg, false});
      }
    }
    const std::vector<uint8_t> good = test::MakePng(4, 4, PNG_FORMAT_GA, std::vector<uint8_t>(32, 77));
    Archive.AddFile("cut.png", 2, test::Stream(std::vector<uint8_t>(good.begin(), good.begin() + 20)));
    Archive.AddFile("FragMask1a.png", 2, test::Stream(good));
    Archive.AddFile("png.jpg", 2, test::Stream(good));  // a PNG under a JPEG's name
    const std::vector<TPictureRequest> odd = {
        {"cut.png", "cut.png", true},           {"missing.png", "missing.png", true},
        {"FragMask1", "FragMask1a.png", true},  {"p2.png", "p2.png", true},
        {"png.jpg", "png.jpg", false},          {"cut.png", "cut.png", true},
        {"before.png", "p5.png", true},         {"FragMask1", "p7.png", true},
        {"missing.png", "missing.png", true},   {"p0.png", "p0.png", true},
    };
    Requests.insert(Requests.begin() + 5, odd.begin(), odd.end());
  }

  static TSurfEngine Engine(int bits) {
    TSurfEngine e = test::MakeEngine(bits);
    test::AddFilled(e, "before.png", 2, 2, 0x123456);
    return e;
  }
};

TEST(PictureBatch, SameStoreAndLogAsOneByOne) {
  TBatchCase c;
  for (int bits : {16, 32}) {
    // The reference: each picture loaded in turn, as start-up did one by one.
    TSurfEngine one = TBatchCase::Engine(bits);
    KelLog().ClearRecent();
    std::vector<size_t> storeSizes;
    for (const TPictureRequest& r : c.Requests) {
      if (one.IndexOfSurface(r.Name) < 0) {
        if (r.Png)
          one.LoadPNGFromFolder(c.Archive, r.Name, "", r.EntryName);
        else
          one.LoadJPEGFromFolder(c.Archive, r.Name, r.EntryName);
      }
      storeSizes.push_back(one.Surfaces.size());
    }
    const std::vector<std::string> oneLog = LogLines();
    ASSERT_EQ(oneLog.size(), 3u);  // the cut PNG twice and the PNG read as a JPEG

    for (int threads : {1, 2, 4}) {
      SCOPED_TRACE(std::to_string(bits) + " bits, " + std::to_string(threads) + " threads");
      TSurfEngine batch = TBatchCase::Engine(bits);
      KelLog().ClearRecent();
      std::vector<size_t> seen;
      batch.LoadPictureBatch(c.Archive, c.Requests, [&](size_t i) {
        EXPECT_EQ(batch.Surfaces.size(), storeSizes[i]) << "request " << i;
        seen.push_back(i);
      }, threads);
      EXPECT_EQ(LogLines(), oneLog);
      EXPECT_TRUE(Store(batch) == Store(one));
      ASSERT_EQ(seen.size(), c.Requests.size());
      for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], i);
    }
  }
}

TEST(PictureBatch, CallbackRunsOnTheCallingThreadAndMayUseTheStore) {
  TBatchCase c;
  TSurfEngine e = TBatchCase::Engine(32);
  const std::thread::id caller = std::this_thread::get_id();
  size_t calls = 0;
  bool dropped = false;
  // The loading bar draws with the store while the batch runs; here it even drops a picture
  // that a later request names again, which is then loaded once more at its turn.
  e.LoadPictureBatch(c.Archive, c.Requests, [&](size_t i) {
    EXPECT_EQ(std::this_thread::get_id(), caller);
    ++calls;
    if (c.Requests[i].Name == "p2.png" && !dropped) {
      e.DeleteSurface("p2.png");
      dropped = true;
    }
  }, 4);
  EXPECT_EQ(calls, c.Requests.size());
  EXPECT_GE(e.IndexOfSurface("p2.png"), 0);  // dropped at its first request, loaded at its second
}

TEST(PictureBatch, EmptyListAndAllInStore) {
  TBatchCase c;
  TSurfEngine e = TBatchCase::Engine(32);
  e.LoadPictureBatch(c.Archive, {}, {}, 2);
  EXPECT_EQ(e.Surfaces.size(), 1u);
  const std::vector<TPictureRequest> present = {{"before.png", "p1.png", true}, {"before.png", "nothing", false}};
  e.LoadPictureBatch(c.Archive, present, {}, 2);
  ASSERT_EQ(e.Surfaces.size(), 1u);
  EXPECT_EQ(e.Surfaces[0].Width, 2);
}

}  // namespace
}  // namespace zv
