/* Loads an icon or cursor file as Windows' loader does and prints what it
 * made of it:
 *   wine_load_image.exe FILE icon|cursor SIZE
 * SIZE 0 asks for the loader's own choice (LR_DEFAULTSIZE is not set, so the
 * first image's size). The output, one item a line:
 *   size W H
 *   hotspot X Y
 *   colour yes|no          (no: a monochrome image, its XOR half below)
 *   pixels                 then H lines of W AARRGGBB words
 *   mask                   then H lines of W characters 0 or 1 (1: AND bit set)
 * On failure it prints "error CODE" on stderr and exits with 1. */
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <wchar.h>

static int fail(const char* what) {
    fprintf(stderr, "error %s %lu\n", what, (unsigned long)GetLastError());
    return 1;
}

/* The bitmap's pixels as 32-bit top-down rows; `rows` of the bitmap's height. */
static DWORD* readBits(HDC dc, HBITMAP bitmap, int* width, int* height) {
    BITMAP info;
    if (!GetObjectW(bitmap, sizeof info, &info))
        return NULL;
    *width = info.bmWidth;
    *height = info.bmHeight;
    BITMAPINFO bi;
    ZeroMemory(&bi, sizeof bi);
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = info.bmWidth;
    bi.bmiHeader.biHeight = -info.bmHeight;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    DWORD* bits = calloc((size_t)info.bmWidth * (size_t)info.bmHeight, sizeof(DWORD));
    if (!bits)
        return NULL;
    if (GetDIBits(dc, bitmap, 0, (UINT)info.bmHeight, bits, &bi, DIB_RGB_COLORS) !=
        info.bmHeight) {
        free(bits);
        return NULL;
    }
    return bits;
}

int wmain(int argc, wchar_t** argv) {
    if (argc != 4) {
        fprintf(stderr, "usage: wine_load_image FILE icon|cursor SIZE\n");
        return 2;
    }
    const UINT type = wcscmp(argv[2], L"cursor") == 0 ? IMAGE_CURSOR : IMAGE_ICON;
    const int size = _wtoi(argv[3]);
    HANDLE image = LoadImageW(NULL, argv[1], type, size, size, LR_LOADFROMFILE);
    if (!image)
        return fail("LoadImageW");
    ICONINFO ii;
    if (!GetIconInfo((HICON)image, &ii))
        return fail("GetIconInfo");
    HDC dc = GetDC(NULL);
    int mw = 0, mh = 0;
    DWORD* mask = readBits(dc, ii.hbmMask, &mw, &mh);
    if (!mask)
        return fail("GetDIBits mask");
    int w = mw, h = mh;
    DWORD* colour = NULL;
    if (ii.hbmColor) {
        colour = readBits(dc, ii.hbmColor, &w, &h);
        if (!colour)
            return fail("GetDIBits colour");
    } else {
        h = mh / 2; /* AND bits above, XOR bits below */
    }
    printf("size %d %d\n", w, h);
    printf("hotspot %lu %lu\n", (unsigned long)ii.xHotspot, (unsigned long)ii.yHotspot);
    printf("colour %s\n", colour ? "yes" : "no");
    printf("pixels\n");
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const DWORD p = colour ? colour[(size_t)y * w + x] : mask[(size_t)(y + h) * mw + x];
            printf(x ? " %08lX" : "%08lX", (unsigned long)p);
        }
        printf("\n");
    }
    printf("mask\n");
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            putchar((mask[(size_t)y * mw + x] & 0xFFFFFF) ? '1' : '0');
        putchar('\n');
    }
    fflush(stdout);
    return 0;
}
