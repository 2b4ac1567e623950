# The smallest code a PE file links: an entry point that returns.
.globl _start
.text
_start:
    ret
