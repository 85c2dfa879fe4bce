// Arbitrary bytes as an Omega DataManager 3.5 price file A0000001.ORD. With
// option bit 4 the bytes are the folder's "Master.Omg" instead, listed with
// its dates (the price files of earlier inputs lying beside it).
#include <fstream>
#include <string>

#include "data/directory_table.h"
#include "data/folder_catalog.h"
#include "data/listers.h"
#include "reader_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& dir = hv::fuzz::folder();
  if (size > 0 && (data[0] & 16)) {
    std::ofstream(dir + "Master.Omg", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    hv::RetrieveDateRange() = (data[0] & 32) != 0;
    std::string folder = dir;
    hv::DirectoryTable table;
    int32_t count = 0;
    hv::GetDirOD35(folder, table, count);
    if (count < 0 || count > table.ubound()) abort();
    return 0;
  }
  hv::fuzz::run(data, size, "A0000001.ORD", hv::LoadFileOD35);
  return 0;
}
