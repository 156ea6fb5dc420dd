// Module memory image files: what a reader takes of a file, and how files are written.
#include "data/memory/ModuleMemoryImage.h"
#include "common/FileFixtures.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Byte i of a file is i mod 251, so that every offset is told apart from its neighbours.
QByteArray patternBytes(int size) {
    QByteArray out(size, '\0');
    // The period 251 divides neither 256 nor 4096, so data shifted by a block of such a size would
    // not compare equal.
    for (int i = 0; i < size; ++i)
        out[i] = char(i % 251);
    return out;
}

// Cell 3 starts at byte 4 * 3 = 12, and cell 1023 fills bytes 4092 to 4095, the end of the image.
TEST(ModuleMemoryImage, CellCByteKLiesAtOffset4cPlusK) {
    ModuleMemoryImage image;
    image.setCell(3, {0x4E, 0x61, 0xBC, 0x00});
    image.setCell(1023, {1, 2, 3, 4});
    EXPECT_EQ(image.byte(12), 0x4E);
    EXPECT_EQ(image.byte(15), 0x00);
    EXPECT_EQ(image.byte(4092), 1);
    EXPECT_EQ(image.byte(4095), 4);
    EXPECT_EQ(image.cell(3), (ModuleMemoryImage::Cell{0x4E, 0x61, 0xBC, 0x00}));
    const std::uint8_t answer[8] = {17, 0, 9, 8, 7, 6, 0, 0};
    // The cell's bytes start at index 2 of the answer, so the pointer skips the first two. Four
    // bytes are taken and the last two of the answer are left out.
    image.setCellFromAnswer(5, answer + 2);
    EXPECT_EQ(image.cell(5), (ModuleMemoryImage::Cell{9, 8, 7, 6}));
}

class ImageFiles : public ::testing::Test {
protected:
    QString path(const char* name) const { return QDir(folder.path()).filePath(QString::fromLatin1(name)); }
    // Each test gets its own fixture object and so its own folder, which is deleted with
    // everything in it when the test ends.
    QTemporaryDir folder;
};

// Bytes after the first 4096 are dropped without being reported as a failure.
TEST_F(ImageFiles, EveryReaderTakesTheFirst4096BytesOfAFile) {
    // The editor's own file (4096 + two zero bytes), a backup (exactly 4096) and a longer file.
    for (int size : {4098, 4096, 5000}) {
        const QString file = path("image.bin");
        writeTestFile(file, patternBytes(size));
        const memimage::ReadResult read = memimage::ReadImageFile(file);
        // Asserted, not just expected, because the image is dereferenced below.
        ASSERT_TRUE(read.image) << size;
        EXPECT_EQ(read.failure, memimage::ReadFailure::None);
        EXPECT_EQ(read.image->toBytes(), patternBytes(4096)) << size;
    }
}

TEST_F(ImageFiles, AFileShorterThanAWholeImageIsRefused) {
    // 4095 is one byte short of an image. An empty file counts as too short, not as unreadable.
    for (int size : {4095, 0}) {
        writeTestFile(path("short.bin"), patternBytes(size));
        const memimage::ReadResult read = memimage::ReadImageFile(path("short.bin"));
        EXPECT_FALSE(read.image) << size;
        EXPECT_EQ(read.failure, memimage::ReadFailure::TooShort);
        EXPECT_EQ(read.bytesFound, size);
    }
}

// A folder exists but cannot be read as a file, so it must end up with the same failure as a
// missing file and not as an image of 0 bytes.
TEST_F(ImageFiles, AMissingFileOrAFolderIsUnreadableWithTheSystemsReason) {
    for (const QString& file : {path("missing.bin"), folder.path()}) {
        const memimage::ReadResult read = memimage::ReadImageFile(file);
        EXPECT_FALSE(read.image);
        EXPECT_EQ(read.failure, memimage::ReadFailure::Unreadable) << file.toStdString();
        EXPECT_FALSE(read.reason.isEmpty());
    }
}

TEST_F(ImageFiles, EditorFilesEndInTwoZeroBytesAndReadBackToTheSameImage) {
    ModuleMemoryImage image;
    // The bytes count down from 255 to 0 and start again every 256, so the image is far from the
    // all-zero default and a lost or moved byte shows up.
    for (int i = 0; i < ModuleMemoryImage::Size; ++i)
        image.setByte(i, std::uint8_t(255 - i % 256));
    // An empty string means the file was written; otherwise the text is the error. The tail is a
    // separate argument, and without it, as for the backup below, the file is exactly 4096 bytes.
    ASSERT_EQ(memimage::WriteImageFile(path("editor.bin"), image, ModuleMemoryImage::EditorFileTail), "");
    const QByteArray written = readTestFile(path("editor.bin"));
    ASSERT_EQ(written.size(), 4098);
    EXPECT_EQ(written.right(2), QByteArray(2, '\0'));
    EXPECT_EQ(memimage::ReadImageFile(path("editor.bin")).image, image);
    ASSERT_EQ(memimage::WriteImageFile(path("backup.bin"), image), "");
    EXPECT_EQ(readTestFile(path("backup.bin")).size(), 4096);
}

TEST_F(ImageFiles, AnOlderLongerFileEndsAtTheNewLength) {
    writeTestFile(path("old.bin"), QByteArray(10000, 'x'));
    // A default image is all zeros, so any x left over from the old 10000 bytes would show.
    ASSERT_EQ(memimage::WriteImageFile(path("old.bin"), ModuleMemoryImage()), "");
    EXPECT_EQ(readTestFile(path("old.bin")), QByteArray(4096, '\0'));
}

TEST_F(ImageFiles, AFileThatCannotBeWrittenSaysWhyAndLeavesNothingBehind) {
    const QString inMissingFolder = path("no/such/folder/image.bin");
    const QString error = memimage::WriteImageFile(inMissingFolder, ModuleMemoryImage());
    // The message begins with the path, so the user can tell which file it is about.
    EXPECT_TRUE(error.startsWith(inMissingFolder)) << error.toStdString();
    EXPECT_FALSE(QFile::exists(inMissingFolder));
    // A folder in the file's place stays a folder.
    ASSERT_TRUE(QDir(folder.path()).mkdir("taken.bin"));
    EXPECT_NE(memimage::WriteImageFile(path("taken.bin"), ModuleMemoryImage()), "");
    EXPECT_TRUE(QFileInfo(path("taken.bin")).isDir());
    // Neither failed write may leave a file in the folder, not even a partly written or temporary
    // one.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList());
}

} // namespace
