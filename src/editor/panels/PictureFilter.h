#pragma once

#include <string_view>

namespace lumigraf::editor {

// The picture filter of the watermark library's open dialog. Folders of pictures
// shipped with the program (the library's categories, the frame textures) take the
// files whose extension, followed by ";", occurs in it; an extension that stands only
// last in its group is therefore left out.
inline constexpr std::string_view kPictureFilter =
    "All Pictures (*.tif;*.gif;*.jpg;*.pcx;*.bmp;*.ico;*.cur;*.png;*.dcm;*.wmf;*.emf;*.tga;"
    "*.pxm;*.wbmp;*.jp2;*.j2k;*.dcx;*.crw;*.psd;*.iev)"
    "|*.tif;*.gif;*.jpg;*.pcx;*.bmp;*.ico;*.cur;*.png;*.dcm;*.wmf;*.emf;*.tga;*.pxm;*.wbmp;"
    "*.jp2;*.j2k;*.dcx;*.crw;*.psd;*.iev"
    "|TIFF Bitmap (*.tif;*.tiff;*.fax;*.g3n;*.g3f;*.xif)|*.tif;*.tiff;*.fax;*.g3n;*.g3f;*.xif"
    "|CompuServe Bitmap (*.gif)|*.gif"
    "|JPEG Bitmap (*.jpg;*.jpeg;*.jpe;*.jif)|*.jpg;*.jpeg;*.jpe;*.jif"
    "|PaintBrush (*.pcx)|*.pcx"
    "|Windows Bitmap (*.bmp;*.dib;*.rle)|*.bmp;*.dib;*.rle"
    "|Windows Icon (*.ico)|*.ico"
    "|Windows Cursor (*.cur)|*.cur"
    "|Portable Network Graphics (*.png)|*.png"
    "|DICOM Bitmap (*.dcm;*.dic;*.dicom)|*.dcm;*.dic;*.dicom"
    "|Windows Metafile (*.wmf)|*.wmf"
    "|Enhanced Windows Metafile (*.emf)|*.emf"
    "|Targa Bitmap (*.tga;*.targa;*.vda;*.icb;*.vst;*.pix)|*.tga;*.targa;*.vda;*.icb;*.vst;*.pix"
    "|Portable Pixmap, GrayMap, Bitmap (*.pxm;*.ppm;*.pgm;*.pbm)|*.pxm;*.ppm;*.pgm;*.pbm"
    "|Wireless Bitmap (*.wbmp)|*.wbmp"
    "|JPEG2000 (*.jp2)|*.jp2"
    "|JPEG2000 Code Stream (*.j2k;*.jpc;*.j2c)|*.j2k;*.jpc;*.j2c"
    "|Multipage PCX Bitmap (*.dcx)|*.dcx"
    "|Camera RAW (*.crw;*.cr2;*.nef;*.raw;*.pef;*.raf;*.x3f;*.bay;*.orf;*.srf;*.mrw;*.dcr;*.sr2)"
    "|*.crw;*.cr2;*.nef;*.raw;*.pef;*.raf;*.x3f;*.bay;*.orf;*.srf;*.mrw;*.dcr;*.sr2"
    "|Photoshop PSD (*.psd)|*.psd"
    "|Vectorial Objects (*.iev)|*.iev";

} // namespace lumigraf::editor
