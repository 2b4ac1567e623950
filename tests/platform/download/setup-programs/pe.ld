/* A PE image of the code and the resources only. The MinGW linker ships the default script
   of x86-64 alone; this one serves each machine the tests link for. */
SECTIONS
{
  .text __image_base__ + __section_alignment__ : { *(.text) }
  .rsrc BLOCK(__section_alignment__) : { *(.rsrc) *(.rsrc$*) }
  /DISCARD/ : { *(.drectve) }
}
