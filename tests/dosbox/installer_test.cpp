// VUZ-TSR.COM's installer in DOSBox, a real DOS, answered by typing as a
// user: the existing-file and read-only questions, unloading with /U and
// the memory it gives back, and the default log file name from drive A.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "dosbox_runner.h"
#include "expected_texts.h"

namespace {

using namespace std::chrono_literals;

using namespace expected;

// A 1.44 MB FAT12 floppy image holding one file, LOG.TXT, with the given
// attributes, and the same file read back out of an image.
constexpr size_t SectorSize = 512;
constexpr size_t FatSector = 1;
constexpr size_t SectorsPerFat = 9;
constexpr size_t RootSector = FatSector + 2 * SectorsPerFat;
constexpr size_t DataSector = RootSector + 14;

void PutWord(std::string& image, size_t at, uint16_t value) {
  image[at] = static_cast<char>(value);
  image[at + 1] = static_cast<char>(value >> 8);
}
uint16_t Word(const std::string& image, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(image[at]) | static_cast<uint8_t>(image[at + 1]) << 8);
}

std::string FloppyWithLog(const std::string& content, uint8_t attributes) {
  std::string image(2880 * SectorSize, '\0');
  const std::string bootHead = std::string("\xEB\x3C\x90", 3) + "MSDOS5.0";
  image.replace(0, bootHead.size(), bootHead);
  PutWord(image, 11, SectorSize);
  image[13] = 1;  // sectors per cluster
  PutWord(image, 14, 1);  // reserved sectors
  image[16] = 2;  // FATs
  PutWord(image, 17, 224);  // root entries
  PutWord(image, 19, 2880);
  image[21] = '\xF0';
  PutWord(image, 22, SectorsPerFat);
  PutWord(image, 24, 18);  // sectors per track
  PutWord(image, 26, 2);   // heads
  image[38] = 0x29;
  image.replace(43, 19, "NO NAME    FAT12   ");
  image[510] = '\x55';
  image[511] = '\xAA';
  for (size_t fat = 0; fat != 2; ++fat) {
    const size_t at = (FatSector + fat * SectorsPerFat) * SectorSize;
    image.replace(at, 5, "\xF0\xFF\xFF\xFF\x0F");  // cluster 2: the last of its file
  }
  const size_t entry = RootSector * SectorSize;
  image.replace(entry, 11, "LOG     TXT");
  image[entry + 11] = static_cast<char>(attributes);
  PutWord(image, entry + 26, 2);
  PutWord(image, entry + 28, static_cast<uint16_t>(content.size()));
  image.replace(DataSector * SectorSize, content.size(), content);
  return image;
}

struct ImageFile {
  uint8_t Attributes = 0;
  std::string Content;
};

ImageFile LogOnFloppy(const std::string& image) {
  const size_t entry = RootSector * SectorSize;
  ImageFile file;
  file.Attributes = static_cast<uint8_t>(image[entry + 11]);
  const uint32_t size = Word(image, entry + 28) | static_cast<uint32_t>(Word(image, entry + 30)) << 16;
  const size_t fat = FatSector * SectorSize;
  for (uint16_t cluster = Word(image, entry + 26); cluster >= 2 && cluster < 0xFF0 && file.Content.size() < size;) {
    file.Content += image.substr((DataSector + cluster - 2) * SectorSize, SectorSize);
    const uint16_t pair = Word(image, fat + cluster * 3 / 2);
    cluster = cluster & 1 ? pair >> 4 : pair & 0x0FFF;
  }
  file.Content.resize(std::min<size_t>(size, file.Content.size()));
  return file;
}

TEST(InstallerInDosBox, AppendAnsweredByTypingThenUnloadGivesTheMemoryBack) {
  dosbox::RunRequest request = dosbox::WithHostFiles({VUZ_TSR_COM, KEYCODE_COM, FREEMEM_COM});
  request.Files["LOG.TXT"] = "old\r\n";
  request.Commands = {{.Line = "FREEMEM.COM"}, {.Line = "VUZ-TSR.COM log.txt"}, {.Line = "FREEMEM.COM"},
                      {.Line = "KEYCODE.COM"}, {.Line = "VUZ-TSR.COM /U"},      {.Line = "FREEMEM.COM"}};
  // Keys the question ignores come first: a letter, an extended key whose
  // scan code (41h) reads as "A", a digit; then the answer.
  const std::vector<dosbox::InputStep> steps = {dosbox::PressKeys("x F7 1", 1, 1000ms), dosbox::PressKeys("a", 1, 1500ms),
                                                dosbox::PressKeys("k", 3, 1500ms)};

  const dosbox::RunResult result = dosbox::RunWithWindow(request, steps);

  ASSERT_FALSE(result.TimedOut) << result.Log;
  EXPECT_EQ(result.StepsDone, steps.size());
  EXPECT_EQ(result.Commands[1].Output, Banner + ExistsQuestion("C:\\LOG.TXT") + "A\r\n\r\n" + Installed("C:\\LOG.TXT"));
  EXPECT_EQ(result.Commands[1].ExitCode, 0);
  EXPECT_NE(result.Commands[2].Output, result.Commands[0].Output);  // resident
  EXPECT_EQ(result.Commands[3].ExitCode, 'k');
  // The old text stays; the session box opens the new session; the flush
  // ran while KEYCODE waited for its key.
  const std::string log = result.Files.at("LOG.TXT");
  EXPECT_EQ(log.substr(0, 5 + Heading(true).size()), "old\r\n" + Heading(true)) << log;
  EXPECT_EQ(result.Commands[4].Output, Banner + Unloaded);
  EXPECT_EQ(result.Commands[4].ExitCode, 0);
  EXPECT_EQ(result.Commands[5].Output, result.Commands[0].Output);
}

// DOSBox reports no read-only attribute for a file in a mounted host folder,
// so the read-only question can be met only on a disk image. There DOSBox
// asks, and accepts the answer, but its function 43h does not change the
// attribute: the open for writing that follows succeeds all the same.
TEST(InstallerInDosBox, ReadOnlyQuestionOnADiskImageAnsweredByTyping) {
  dosbox::RunRequest request = dosbox::WithHostFiles({VUZ_TSR_COM, KEYCODE_COM, READONLY_COM});
  request.Files["LOG.TXT"] = "old\r\n";
  request.Files["RO.IMG"] = FloppyWithLog("old\r\n", 0x21);
  request.Commands = {{.Line = "READONLY.COM"},
                      {.Line = "VUZ-TSR.COM log.txt"},
                      {.Line = "VUZ-TSR.COM /U"},
                      {.Line = "IMGMOUNT A C:\\RO.IMG -t floppy"},
                      {.Line = "VUZ-TSR.COM a:\\log.txt"},
                      {.Line = "KEYCODE.COM"},
                      {.Line = "VUZ-TSR.COM /U"}};
  const std::vector<dosbox::InputStep> steps = {
      dosbox::PressKeys("a", 1, 1000ms),
      dosbox::PressKeys("e F1 a", 4, 1000ms),  // ignored: the question takes only y or n
      dosbox::PressKeys("y", 4, 1500ms), dosbox::PressKeys("a", 4, 2000ms), dosbox::PressKeys("k", 5, 1500ms)};

  const dosbox::RunResult result = dosbox::RunWithWindow(request, steps);

  ASSERT_FALSE(result.TimedOut) << result.Log;
  EXPECT_EQ(result.StepsDone, steps.size());
  // In the mounted folder: 4301h succeeds, 4300h reports the archive bit
  // alone, and there is no read-only question.
  EXPECT_EQ(result.Commands[0].Output, "20\r\n");
  EXPECT_EQ(result.Commands[0].ExitCode, 0);
  EXPECT_EQ(result.Commands[1].Output, Banner + ExistsQuestion("C:\\LOG.TXT") + "A\r\n\r\n" + Installed("C:\\LOG.TXT"));
  EXPECT_EQ(result.Commands[2].Output, Banner + Unloaded);
  // On the image: both questions.
  EXPECT_EQ(result.Commands[4].Output, Banner + ReadOnlyQuestion("A:\\LOG.TXT") + "Y\r\n\r\n" +
                                           ExistsQuestion("A:\\LOG.TXT") + "A\r\n\r\n" + Installed("A:\\LOG.TXT"));
  EXPECT_EQ(result.Commands[4].ExitCode, 0);
  EXPECT_EQ(result.Commands[6].Output, Banner + Unloaded);
  const ImageFile log = LogOnFloppy(result.Files.at("RO.IMG"));
  EXPECT_EQ(log.Content.substr(0, 5 + Heading(true).size()), "old\r\n" + Heading(true)) << log.Content;
  EXPECT_EQ(log.Attributes, 0x21);  // DOSBox left the bit set
}

// From drive A, with drive C present, the log file is C:\VUZ.
TEST(InstallerInDosBox, DefaultNameFromDriveAIsOnDriveC) {
  dosbox::RunRequest request = dosbox::WithHostFiles({VUZ_TSR_COM});
  request.Files["A.IMG"] = FloppyWithLog("", 0x20);
  request.Commands = {{.Line = "IMGMOUNT A C:\\A.IMG -t floppy"}, {.Line = "A:"}, {.Line = "C:\\VUZ-TSR.COM"},
                      {.Line = "C:\\VUZ-TSR.COM /U"}};

  const dosbox::RunResult result = dosbox::RunHeadless(request);

  ASSERT_FALSE(result.TimedOut) << result.Log;
  EXPECT_EQ(result.Commands[2].Output, Banner + Installed("C:\\VUZ"));
  EXPECT_EQ(result.Commands[2].ExitCode, 0);
  EXPECT_EQ(result.Commands[3].Output, Banner + Unloaded);
  EXPECT_TRUE(result.Files.contains("VUZ"));
}

}  // namespace
