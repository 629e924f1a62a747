#include "support/dos_programs.h"

#include <cstdint>
#include <cstdlib>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

void Put16(std::string* bytes, size_t at, unsigned value) {
  (*bytes)[at] = static_cast<char>(value & 0xFF);
  (*bytes)[at + 1] = static_cast<char>(value >> 8 & 0xFF);
}

// The code of the file writer, loaded at offset `base` of its segment.
std::string FileWriter(const std::string& name, const std::string& text, unsigned base) {
  std::string code(
      "\x0E\x1F"               // push cs; pop ds (the data lie in the code segment)
      "\xB4\x3C\x31\xC9"       // mov ah,3Ch; xor cx,cx: create
      "\xBA\x00\x00"           // mov dx,name
      "\xCD\x21\x89\xC3"       // int 21h; mov bx,ax
      "\xB4\x40"               // mov ah,40h: write
      "\xB9\x00\x00"           // mov cx,length
      "\xBA\x00\x00"           // mov dx,text
      "\xCD\x21"               // int 21h
      "\xB4\x3E\xCD\x21"       // mov ah,3Eh; int 21h: close
      "\xB8\x00\x4C\xCD\x21",  // mov ax,4C00h; int 21h: end
      32);
  const size_t nameAt = code.size();
  code += name;
  code += '\0';
  const size_t textAt = code.size();
  code += text;
  Put16(&code, 7, base + static_cast<unsigned>(nameAt));
  Put16(&code, 16, static_cast<unsigned>(text.size()));
  Put16(&code, 19, base + static_cast<unsigned>(textAt));
  return code;
}

}  // namespace

std::string DosFileWriterCom(const std::string& name, const std::string& text) {
  return FileWriter(name, text, 0x100);
}

std::string DosFileWriterExe(const std::string& name, const std::string& text) {
  const std::string code = FileWriter(name, text, 0);
  std::string header(32, '\0');  // two paragraphs, no relocations
  const unsigned size = static_cast<unsigned>(header.size() + code.size());
  header[0] = 'M';
  header[1] = 'Z';
  Put16(&header, 2, size % 512);          // bytes in the last page
  Put16(&header, 4, (size + 511) / 512);  // pages
  Put16(&header, 8, 2);                   // header paragraphs
  Put16(&header, 10, 0x10);               // least memory beyond the image
  Put16(&header, 12, 0xFFFF);             // most memory
  Put16(&header, 14, 0);                  // SS, relative to the image
  Put16(&header, 16, 0x0100);             // SP: above the code, inside the least memory
  Put16(&header, 20, 0);                  // IP
  Put16(&header, 22, 0);                  // CS
  Put16(&header, 24, 0x1C);               // relocation table
  return header + code;
}

std::string DosTailWriterCom(const std::string& name) {
  std::string code(
      "\xB4\x3C\x31\xC9"       // mov ah,3Ch; xor cx,cx: create
      "\xBA\x00\x00"           // mov dx,name
      "\xCD\x21\x89\xC3"       // int 21h; mov bx,ax
      "\x8A\x0E\x80\x00"       // mov cl,[80h]: the tail's length
      "\x30\xED"               // xor ch,ch
      "\xBA\x81\x00"           // mov dx,81h: the tail
      "\xB4\x40\xCD\x21"       // mov ah,40h; int 21h: write
      "\xB4\x3E\xCD\x21"       // mov ah,3Eh; int 21h: close
      "\xB8\x00\x4C\xCD\x21",  // mov ax,4C00h; int 21h: end
      33);
  Put16(&code, 5, 0x100 + static_cast<unsigned>(code.size()));
  return code + name + '\0';
}

bool DosBoxInstalled() {
  const char* path = getenv("PATH");
  std::string list = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= list.size()) {
    size_t end = list.find(':', start);
    if (end == std::string::npos) end = list.size();
    const std::string candidate = list.substr(start, end - start) + "/dosbox";
    if (access(candidate.c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}
